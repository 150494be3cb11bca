#include "links/ComputerLinkDialog.h"

#include <cwchar>

#include "corrections/SourceTableFetch.h"
#include "links/NetworkFields.h"
#include "links/NtripStationDialog.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

using platform::Utf8ToWide;
using platform::WideToUtf8;

namespace {

constexpr int kTextLimit = 32;

std::wstring Formatted(int stringId, const std::wstring& value) {
  wchar_t text[512];
  std::swprintf(text, 512, resources::String(stringId).c_str(), value.c_str());
  return text;
}

std::wstring AgeText(std::time_t fetchedAt) {
  const long seconds = static_cast<long>(std::time(nullptr) - fetchedAt);
  if (seconds < 120) return std::to_wstring(seconds < 0 ? 0 : seconds) + L" s";
  if (seconds < 2 * 3600) return std::to_wstring(seconds / 60) + L" min";
  if (seconds < 2 * 86400) return std::to_wstring(seconds / 3600) + L" h";
  return std::to_wstring(seconds / 86400) + L" days";
}

}  // namespace

CComputerLinkDialog::CComputerLinkDialog(CGnssReceiver* receiver, toolbase::ComputerLink& link, CWnd* parent)
    : CDialog(IDD_COMPUTER_LINK, parent), receiver_(receiver), link_(link) {
  AttachControl(IDC_CL_PROFILE, profile_);
  AttachControl(IDC_CL_HOST, host_);
  AttachControl(IDC_CL_PORT, port_);
  AttachControl(IDC_CL_MOUNT, mount_);
  AttachControl(IDC_CL_USER, user_);
  AttachControl(IDC_CL_PASSWORD, password_);
  AttachControl(IDC_CL_SEND_GGA, sendGga_);
  AttachControl(IDC_CL_RECONNECT, reconnect_);
  AttachControl(IDC_CL_CONNECT, connect_);
  AttachControl(IDC_CL_STATE, state_);
  AttachControl(IDC_CL_RETRY, retry_);
  BindCommand(IDC_CL_PROFILE, CBN_CLOSEUP, [this] { OnProfileClosed(); });
  BindClicked(IDC_CL_BROWSE, [this] { OnBrowse(); });
  BindClicked(IDC_CL_CONNECT, [this] { OnConnect(); });
}

BOOL CComputerLinkDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::vector<links::CorrectionProfile> saved = profiles_.Entries();
  links::OfferSavedKeys(profile_, links::KeysOf(saved, &links::CorrectionProfile::name));
  profile_.LimitText(kTextLimit);
  for (CEdit* field : {&host_, &mount_, &user_, &password_}) field->LimitText(kTextLimit);
  port_.SetWindowText(std::to_wstring(corrections::kDefaultNtripPort));
  for (const links::CorrectionProfile& p : saved)
    if (p.lastUsed) ShowProfile(p);
  ShowState();
  SetTimer(kStateTimer, kStateRefreshMs);
  return TRUE;
}

void CComputerLinkDialog::OnTimer(UINT_PTR id) {
  if (id == kStateTimer) ShowState();
}

void CComputerLinkDialog::ShowProfile(const links::CorrectionProfile& p) {
  profile_.SetWindowText(Utf8ToWide(p.name));
  host_.SetWindowText(Utf8ToWide(p.source.host));
  port_.SetWindowText(std::to_wstring(p.source.port));
  mount_.SetWindowText(Utf8ToWide(p.source.mountPoint));
  user_.SetWindowText(Utf8ToWide(p.source.user));
  password_.SetWindowText(Utf8ToWide(p.source.password));
  sendGga_.SetCheck(p.sendGga ? BST_CHECKED : BST_UNCHECKED);
  reconnect_.SetCheck(p.reconnectAtStart ? BST_CHECKED : BST_UNCHECKED);
}

void CComputerLinkDialog::OnProfileClosed() {
  const auto entry =
      links::SavedEntryOf(profiles_.Entries(), &links::CorrectionProfile::name, links::ChosenItem(profile_));
  if (entry) ShowProfile(*entry);
}

std::optional<links::CorrectionProfile> CComputerLinkDialog::ProfileOfFields() {
  links::CorrectionProfile p;
  p.name = WideToUtf8(profile_.GetWindowText());
  p.source.kind = corrections::SourceKind::kNtrip;
  p.source.host = WideToUtf8(host_.GetWindowText());
  const std::wstring portText = port_.GetWindowText();
  wchar_t* end = nullptr;
  const long port = std::wcstol(portText.c_str(), &end, 10);
  p.source.port = (end != portText.c_str() && *end == L'\0' && port > 0 && port <= 65535) ? int(port) : 0;
  p.source.mountPoint = WideToUtf8(mount_.GetWindowText());
  p.source.user = WideToUtf8(user_.GetWindowText());
  p.source.password = WideToUtf8(password_.GetWindowText());
  p.sendGga = sendGga_.GetCheck() == BST_CHECKED;
  p.reconnectAtStart = reconnect_.GetCheck() == BST_CHECKED;
  if (p.name.empty()) p.name = p.source.host + "/" + p.source.mountPoint;
  if (p.source.host.empty() || p.source.port == 0) return std::nullopt;
  return p;
}

void CComputerLinkDialog::OnBrowse() {
  auto p = ProfileOfFields();
  if (!p) return;
  corrections::SourceTableResult table;
  {
    CWaitCursor busy;
    table = corrections::LoadSourceTable(p->source, corrections::DefaultSourceTableCacheFolder());
  }
  if (!table.ok) {
    AfxMessageBox(Formatted(IDS_COMPUTER_LINK_NO_TABLE, Utf8ToWide(table.error)), MB_OK);
    return;
  }
  CNtripStationDialog::ComputerLinkView view;
  if (table.fromCache) view.caption = Formatted(IDS_STATIONS_CACHED, AgeText(table.fetchedAt));
  CNtripStationDialog stations(receiver_, table.stations, this, view);
  if (stations.DoModal() != IDOK || stations.SelectedMountPoint().empty()) return;
  mount_.SetWindowText(stations.SelectedMountPoint());
  sendGga_.SetCheck(stations.SelectedNmea() ? BST_CHECKED : BST_UNCHECKED);
}

void CComputerLinkDialog::OnConnect() {
  if (link_.Status().up) {
    link_.Disconnect();
    ShowState();
    return;
  }
  auto p = ProfileOfFields();
  if (!p || p->source.mountPoint.empty()) return;
  // The profile used now is the last used one; the others lose the mark.
  for (links::CorrectionProfile other : profiles_.Entries()) {
    if (other.name == p->name || !other.lastUsed) continue;
    other.lastUsed = false;
    profiles_.AddOrUpdate(other);
  }
  // The fallback of a saved profile of this name stays (it is set in the profile file).
  const std::vector<links::CorrectionProfile> saved = profiles_.Entries();
  for (const links::CorrectionProfile& same : saved)
    if (same.name == p->name) {
      p->fallback = same.fallback;
      p->fallbackSeconds = same.fallbackSeconds;
    }
  p->lastUsed = true;
  profiles_.AddOrUpdate(*p);
  const links::CorrectionProfile* fallback = nullptr;
  for (const links::CorrectionProfile& other : saved)
    if (!p->fallback.empty() && other.name == p->fallback && other.name != p->name) fallback = &other;
  if (fallback != nullptr)
    link_.ConnectWithFallback(p->source, links::LinkOptionsOf(*p), fallback->source,
                              links::LinkOptionsOf(*fallback), std::chrono::seconds(p->fallbackSeconds));
  else
    link_.Connect(p->source, links::LinkOptionsOf(*p));
  ShowState();
}

void CComputerLinkDialog::ShowState() {
  const toolbase::ComputerLinkStatus status = link_.Status();
  connect_.SetWindowText(resources::String(status.up ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT));
  state_.SetWindowText(status.text.empty() ? resources::String(IDS_COMPUTER_LINK_DOWN)
                                           : Utf8ToWide(status.text));
  std::wstring retry;
  if (status.up && status.state == corrections::LinkState::kRetryAt) {
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(status.retryAt - std::chrono::steady_clock::now());
    wchar_t text[128];
    std::swprintf(text, 128, resources::String(IDS_COMPUTER_LINK_NEXT).c_str(),
                  long(std::max<long>(0, left.count())));
    retry = text;
  }
  retry_.SetWindowText(retry);
}
