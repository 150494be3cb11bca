/*
 * Edits the host and port of a direct IP link. The page starts from the values shared through the
 * network sheet and writes them back on OK, when it also saves the pair for later choice.
 */
#include "links/DirectIpSettingsPage.h"

#include "links/InputCheck.h"
#include "links/NetworkConfigSheet.h"
#include "links/NetworkFields.h"
#include "links/SavedListNotice.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

CDirectIpSettingsPage::CDirectIpSettingsPage(CNetworkConfigSheet& sheet)
    : CPropertyPage(IDD_DIRECT_IP_SETTINGS), sheet_(sheet) {
  AttachControl(IDC_DIP_HOST, hostList_);
  AttachControl(IDC_DIP_PORT, port_);
  BindCommand(IDC_DIP_HOST, CBN_CLOSEUP, [this] { OnHostListClosed(); });
}

BOOL CDirectIpSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  links::OfferSavedKeys(hostList_, links::KeysOf(saved_.Entries(), &DipEntry::host));
  hostList_.LimitText(kHostLimit);
  hostList_.SetWindowText(sheet_.Values().ipAddress);
  port_.SetWindowText(std::to_wstring(sheet_.Values().ipPort));
  return TRUE;
}

void CDirectIpSettingsPage::OnHostListClosed() {
  const auto entry = links::SavedEntryOf(saved_.Entries(), &DipEntry::host, links::ChosenItem(hostList_));
  // Without a saved entry for the chosen text, the port stays as typed.
  if (entry) port_.SetWindowText(std::to_wstring(entry->port));
}

BOOL CDirectIpSettingsPage::OnKillActive() {
  // Returning FALSE keeps the user on this page until the host can be sent.
  if (!links::CheckSendable(IDS_FIELD_HOST, hostList_.GetWindowText())) return FALSE;
  return CPropertyPage::OnKillActive();
}

void CDirectIpSettingsPage::OnOK() {
  links::NetworkLinkValues& v = sheet_.Values();
  v.ipAddress = hostList_.GetWindowText();
  v.ipPort = links::PortFromText(port_.GetWindowText());
  // An empty host still reaches the sheet, but makes no saved entry, since the host is what
  // entries are looked up by.
  if (!v.ipAddress.empty())
    links::TellWhenNotSaved(saved_.Save({platform::WideToUtf8(v.ipAddress), v.ipPort}),
                            {IDS_FIELD_HOST, IDS_FIELD_PORT});
  CPropertyPage::OnOK();
}
