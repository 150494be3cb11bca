/*
 * Carries caster settings between the network sheet's shared values and the page's controls. The
 * controls are filled from those values once and written back in OnOK, so browsing or picking a
 * saved host leaves the sheet's values alone. Leaving the page goes through the text and
 * station-length checks, which OnOK relies on. Browsing lends the typed caster to the receiver for
 * one table download and a choice of station, then restores what the receiver had.
 */
#include "links/NtripSettingsPage.h"

#include "links/InputCheck.h"
#include "links/LinkFailureMessage.h"
#include "links/NetworkConfigSheet.h"
#include "links/NetworkFields.h"
#include "links/NtripStationDialog.h"
#include "links/SavedListNotice.h"
#include "platform/Text.h"
#include "receiver/GnssReceiver.h"
#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

using platform::Utf8ToWide;
using platform::WideToUtf8;

CNtripSettingsPage::CNtripSettingsPage(CGnssReceiver* receiver, CNetworkConfigSheet& sheet)
    : CPropertyPage(IDD_NTRIP_SETTINGS), receiver_(receiver), sheet_(sheet) {
  AttachControl(IDC_NTRIP_HOST, hostList_);
  AttachControl(IDC_NTRIP_PORT, port_);
  AttachControl(IDC_NTRIP_LOGIN, login_);
  AttachControl(IDC_NTRIP_PASSWORD, password_);
  AttachControl(IDC_NTRIP_STATION, station_);
  AttachControl(IDC_NTRIP_SEND_POSITION, sendPosition_);
  BindCommand(IDC_NTRIP_HOST, CBN_CLOSEUP, [this] { OnHostListClosed(); });
  BindClicked(IDC_NTRIP_BROWSE, [this] { OnBrowse(); });
}

CRect CNtripSettingsPage::RectOf(int id) {
  CRect r;
  if (CWnd* control = GetDlgItem(id)) {
    control->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

void CNtripSettingsPage::MoveUp(int id, int pixels) {
  if (CWnd* control = GetDlgItem(id)) {
    const CRect r = RectOf(id);
    control->MoveWindow(r.left, r.top - pixels, r.Width(), r.Height());
  }
}

BOOL CNtripSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The template's network row is not used; the rows below it close the gap by one row
  // pitch (from the password row to the network row), so that they keep the spacing of
  // the rows above at any dialog unit size.
  const int rowPitch = RectOf(IDC_NTRIP_NETWORK_LABEL).top - RectOf(IDC_NTRIP_PASSWORD_LABEL).top;
  for (int id : {IDC_NTRIP_NETWORK_LABEL, IDC_NTRIP_NETWORK})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  // With the password label at 80 and the network label at 100 the pitch is 20, so a station label
  // at 120 moves to 100, into the hidden row's place.
  for (int id : {IDC_NTRIP_STATION_LABEL, IDC_NTRIP_STATION, IDC_NTRIP_BROWSE, IDC_NTRIP_SEND_POSITION})
    MoveUp(id, rowPitch);

  links::OfferSavedKeys(hostList_, links::KeysOf(saved_.Entries(), &NtripEntry::host));
  hostList_.LimitText(kTextLimit);
  for (CEdit* field : {&login_, &password_, &station_}) field->LimitText(kTextLimit);

  const links::NetworkLinkValues& v = sheet_.Values();
  hostList_.SetWindowText(v.ntripAddress);
  port_.SetWindowText(links::PortText(v.ntripPort));
  port_.SetCueBanner(resources::String(IDS_PORT_HINT).c_str());
  login_.SetWindowText(v.ntripUser);
  password_.SetWindowText(v.ntripPassword);
  station_.SetWindowText(v.mountPoint);
  sendPosition_.SetCheck(v.sendPositionToNetwork ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CNtripSettingsPage::OnHostListClosed() {
  const auto entry = links::SavedEntryOf(saved_.Entries(), &NtripEntry::host, links::ChosenItem(hostList_));
  // Closing the list without a choice, or on a host with no saved entry, keeps what the fields
  // already hold.
  if (!entry) return;
  port_.SetWindowText(links::PortText(entry->port));
  login_.SetWindowText(Utf8ToWide(entry->login));
  password_.SetWindowText(Utf8ToWide(entry->password));
  station_.SetWindowText(Utf8ToWide(entry->station));
}

bool CNtripSettingsPage::FieldsSendable() {
  // The first field that fails ends the chain, so later ones are not checked. The port is left
  // out, since PortFromText reduces it to a number anyway.
  return links::CheckSendable(IDS_FIELD_HOST, hostList_.GetWindowText()) &&
         links::CheckSendable(IDS_FIELD_LOGIN, login_.GetWindowText()) &&
         links::CheckSendable(IDS_FIELD_PASSWORD, password_.GetWindowText()) &&
         links::CheckSendable(IDS_FIELD_STATION, station_.GetWindowText());
}

bool CNtripSettingsPage::StationFitsTheReceiver() {
  // The receiver takes a mount point of at most this many bytes and would cut a longer
  // one: a station chosen from a caster's table can be longer than the field lets one type.
  const size_t length = WideToUtf8(station_.GetWindowText()).size();
  // The count is in UTF-8 bytes, not characters: 20 characters of two bytes each make 40 and are
  // refused, although the field lets 32 characters be typed. Exactly 35 bytes pass.
  if (length <= kReceiverStationBytes) return true;
  AfxMessageBox(resources::FormatString(IDS_STATION_TOO_LONG,
                                        {std::to_wstring(kReceiverStationBytes), std::to_wstring(length)}),
                MB_OK);
  station_.SetFocus();
  return false;
}

BOOL CNtripSettingsPage::OnKillActive() {
  // FALSE keeps the page active. Windows also asks this when the sheet is confirmed, before OnOK,
  // so OnOK can store the fields without checking them again.
  if (!FieldsSendable() || !StationFitsTheReceiver()) return FALSE;
  return CPropertyPage::OnKillActive();
}

void CNtripSettingsPage::OnOK() {
  links::NetworkLinkValues& v = sheet_.Values();
  v.sendPositionToNetwork = sendPosition_.GetCheck() == BST_CHECKED;
  v.ntripAddress = hostList_.GetWindowText();
  v.ntripPort = links::PortFromText(port_.GetWindowText());
  v.ntripUser = login_.GetWindowText();
  v.ntripPassword = password_.GetWindowText();
  v.mountPoint = station_.GetWindowText();
  // Without a host there is no key to save under, so the sheet gets the values but the saved list
  // is not touched. The field names follow the order of the entry's values.
  if (!v.ntripAddress.empty())
    links::TellWhenNotSaved(
        saved_.Save({WideToUtf8(v.ntripAddress), v.ntripPort, WideToUtf8(v.ntripUser),
                     WideToUtf8(v.ntripPassword), WideToUtf8(v.mountPoint)}),
        {IDS_FIELD_HOST, IDS_FIELD_PORT, IDS_FIELD_LOGIN, IDS_FIELD_PASSWORD, IDS_FIELD_STATION});
  CPropertyPage::OnOK();
}

void CNtripSettingsPage::OnBrowse() {
  CGnssReceiver* receiver = receiver_;
  if (receiver == nullptr) return;
  // Nothing goes to the receiver while a field holds what its line cannot carry, and the
  // modem is not woken for a caster that is not named yet.
  if (!FieldsSendable()) return;
  const std::wstring host = hostList_.GetWindowText();
  const int port = links::PortFromText(port_.GetWindowText());
  const std::wstring login = login_.GetWindowText();
  const std::wstring password = password_.GetWindowText();
  // Port 0 stands for an empty field as well as an unusable one, such as "70000" or "21a". When
  // both host and port are lacking, the host is asked for first.
  if (host.empty() || port == 0) {
    AfxMessageBox(host.empty() ? IDS_BROWSE_NEEDS_HOST : IDS_BROWSE_NEEDS_PORT, MB_OK);
    (host.empty() ? static_cast<CWnd&>(hostList_) : static_cast<CWnd&>(port_)).SetFocus();
    return;
  }

  CWaitCursor wait;
  receiver->SetModemIpProtocol(0);
  // The PIN goes with the GPRS parameters, before the modem is initialised with it.
  const links::NetworkLinkValues& v = sheet_.Values();
  if (sheet_.IsExternalGps() && !v.apn.empty())
    receiver->SetGprsParameters(v.gprsPin.c_str(), v.apn.c_str(), v.gprsLogin.c_str(),
                                v.gprsPassword.c_str());
  // Only a refused PIN ends the browse here; after another modem failure the download is still
  // tried and reports its own outcome. The receiver's caster settings have not been replaced yet,
  // so this return has nothing to put back.
  if (!receiver->InitializeModem() && receiver->GetLinkFailure() == receiver::kLinkPinRefused) {
    wait.Restore();
    links::ShowLinkFailure(IDS_SOURCE_TABLE_FAILED, receiver::kLinkPinRefused);
    return;
  }

  // The receiver's own caster settings, put back whatever the outcome.
  std::wstring savedAddress, savedLogin, savedPassword;
  int savedPort = 0;
  // Whatever a failed query left in these is dropped, so the last call of the method then sends
  // blanks and port 0.
  if (!receiver->QueryNtrip(&savedAddress, &savedPort, &savedLogin, &savedPassword)) {
    savedAddress.clear(), savedLogin.clear(), savedPassword.clear();
    savedPort = 0;
  }
  // From here on the receiver holds the typed caster, so each path must reach the last call of the
  // method; a return in between would leave it set.
  receiver->SetNtripParameters(host.c_str(), port, login.c_str(), password.c_str(), 0);
  StationList stations;
  if (!receiver->LoadSourceTable(&stations)) {
    const bool tooLong = receiver->SourceTableWasTooLong();
    const int failure = receiver->GetLinkFailure();
    wait.Restore();
    if (tooLong)
      AfxMessageBox(resources::String(IDS_SOURCE_TABLE_TOO_LONG));
    else
      links::ShowLinkFailure(IDS_SOURCE_TABLE_FAILED, failure);
  } else {
    CNtripStationDialog dialog(receiver, stations, this);
    wait.Restore();
    // OK without a selected row gives an empty mount point, and the typed station then stays. A
    // chosen station also decides the position box: a nonzero NMEA value ticks it and 0 clears it.
    if (dialog.DoModal() == IDOK && !dialog.SelectedMountPoint().empty()) {
      station_.SetWindowText(dialog.SelectedMountPoint());
      sendPosition_.SetCheck(dialog.SelectedNmea() != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  receiver->SetNtripParameters(savedAddress.c_str(), savedPort, savedLogin.c_str(), savedPassword.c_str(), 0);
}
