/*
 * Runs the sheet on which a correction link profile is typed, browsed for, saved and connected.
 * Control events enter through the handlers bound in the constructor; ProfileOfFields turns the
 * fields into a profile and UsableProfile refuses a bad one before Browse or Connect acts on it.
 * ShowProfile goes the other way, from a saved profile to the fields. The options without a field
 * here travel in options_, so it has to be set whenever a profile is shown, changed or connected.
 * The link's state is polled by a timer through ShowState.
 */
#include "links/ComputerLinkDialog.h"

#include <cwchar>
#include <iterator>

#include "corrections/SourceTableFetch.h"
#include "links/ComputerLinkOptionsDialog.h"
#include "links/NetworkFields.h"
#include "links/NtripStationDialog.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

using platform::Utf8ToWide;
using platform::WideToUtf8;

namespace {

// Limits the profile name, host, station and login fields, and also a name that NameOf makes, so a
// made name is no longer than a typed one.
constexpr int kTextLimit = 32;
constexpr int kPathLimit = 128;
// The longest Connect waits for the source table of a station typed by hand.
constexpr std::chrono::seconds kStationLookupTime{5};

// Pairs a source kind with the string shown for it in the kind list.
struct KindName {
  corrections::SourceKind kind;
  int nameId;
};
// The order here is the order of the items in the kind list: ChosenKind uses the selected index
// straight as an index into this table, so rows and items must stay in step.
constexpr KindName kKindNames[] = {
    {corrections::SourceKind::kNtrip, IDS_CL_KIND_NTRIP},
    {corrections::SourceKind::kNtrip1, IDS_CL_KIND_NTRIP1},
    {corrections::SourceKind::kNtrips, IDS_CL_KIND_NTRIPS},
    {corrections::SourceKind::kTcp, IDS_CL_KIND_TCP},
    {corrections::SourceKind::kSerial, IDS_CL_KIND_SERIAL},
    {corrections::SourceKind::kFile, IDS_CL_KIND_FILE},
};
// A kind added to links::kSourceKinds without a row here stops the build instead of being absent
// from the list.
static_assert(std::size(kKindNames) == std::size(links::kSourceKinds));

// The rates a radio modem on this computer is offered at.
constexpr uint32_t kBauds[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400};

// A profile typed without a name is named after its source, as long as a name may be.
std::string NameOf(const corrections::SourceSpec& s) {
  // For example, TCP with host caster.example and port 2102 gives "caster.example:2102", while the
  // NTRIP kinds give "caster.example/RTK1". Two mount points of one caster thus get different
  // names, unless the cut at the limit removes the difference.
  std::string name;
  switch (s.kind) {
    case corrections::SourceKind::kTcp:
      name = s.host + ":" + std::to_string(s.port);
      break;
    case corrections::SourceKind::kSerial:
    case corrections::SourceKind::kFile:
      name = s.path;
      break;
    default:
      name = s.host + "/" + s.mountPoint;
      break;
  }
  return platform::CutUtf8(name, kTextLimit);
}

// The resource string is itself the wide printf format, so a translation of it must keep exactly
// one placeholder, for a wide string.
std::wstring Formatted(int stringId, const std::wstring& value) {
  wchar_t text[512];
  std::swprintf(text, 512, resources::String(stringId).c_str(), value.c_str());
  return text;
}

// Each unit is kept until two of the next are full, and division rounds down: 119 gives "119 s",
// 120 gives "2 min", 7199 gives "119 min" and 7200 gives "2 h". A fetch time in the future, as
// after the clock was set back, counts as 0 s.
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
  AttachControl(IDC_CL_KIND, kind_);
  AttachControl(IDC_CL_HOST, host_);
  AttachControl(IDC_CL_PORT, port_);
  AttachControl(IDC_CL_PATH_LABEL, pathLabel_);
  AttachControl(IDC_CL_PATH, path_);
  AttachControl(IDC_CL_BAUD, baud_);
  AttachControl(IDC_CL_MOUNT, mount_);
  AttachControl(IDC_CL_USER, user_);
  AttachControl(IDC_CL_PASSWORD, password_);
  AttachControl(IDC_CL_SEND_GGA, sendGga_);
  AttachControl(IDC_CL_RECONNECT, reconnect_);
  AttachControl(IDC_CL_CONNECT, connect_);
  AttachControl(IDC_CL_STATE, state_);
  AttachControl(IDC_CL_RETRY, retry_);
  // A profile is loaded when the list closes, not at each selection change, so stepping through
  // the open list does not overwrite the fields.
  BindCommand(IDC_CL_PROFILE, CBN_CLOSEUP, [this] { OnProfileClosed(); });
  BindCommand(IDC_CL_KIND, CBN_SELCHANGE, [this] { OnKindChanged(); });
  BindClicked(IDC_CL_BROWSE, [this] { OnBrowse(); });
  BindClicked(IDC_CL_OPTIONS, [this] { OnOptions(); });
  BindClicked(IDC_CL_CONNECT, [this] { OnConnect(); });
}

BOOL CComputerLinkDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::vector<links::CorrectionProfile> saved = profiles_.Entries();
  links::OfferSavedKeys(profile_, links::KeysOf(saved, &links::CorrectionProfile::name));
  profile_.LimitText(kTextLimit);
  for (CEdit* field : {&host_, &mount_, &user_, &password_}) field->LimitText(kTextLimit);
  path_.LimitText(kPathLimit);
  for (const KindName& k : kKindNames) kind_.AddString(resources::String(k.nameId));
  for (const uint32_t baud : kBauds) baud_.AddString(std::to_wstring(baud));
  // The defaults go in first, so that a sheet without a last used profile still starts with a
  // kind, port and rate; a last used one then overwrites them.
  port_.SetWindowText(std::to_wstring(corrections::kDefaultNtripPort));
  ShowBaud(corrections::kDefaultSerialBaud);
  ShowKind(corrections::SourceKind::kNtrip);
  // OnConnect leaves the mark on one profile; if a list holds several, the last of them stays in
  // the fields.
  for (const links::CorrectionProfile& p : saved)
    if (p.lastUsed) ShowProfile(p);
  ShowState();
  SetTimer(kStateTimer, kStateRefreshMs);
  return TRUE;
}

void CComputerLinkDialog::OnTimer(UINT_PTR id) {
  if (id == kStateTimer) ShowState();
}

// With nothing selected the index is negative, and NTRIP is taken, the same kind OnInitDialog
// starts with.
corrections::SourceKind CComputerLinkDialog::ChosenKind() const {
  const int chosen = kind_.GetCurSel();
  return chosen >= 0 && size_t(chosen) < std::size(kKindNames) ? kKindNames[chosen].kind
                                                               : corrections::SourceKind::kNtrip;
}

// Selects the kind and shows only its controls. Hidden fields keep their text, so changing the
// kind and back loses nothing typed; ProfileOfFields is what leaves the hidden ones out.
void CComputerLinkDialog::ShowKind(corrections::SourceKind kind) {
  for (size_t i = 0; i < std::size(kKindNames); ++i)
    if (kKindNames[i].kind == kind) kind_.SetCurSel(int(i));
  // The three NTRIP kinds are whatever is neither serial, file nor TCP, so a new kind would be
  // treated as NTRIP here until it is named.
  const bool network = kind != corrections::SourceKind::kSerial && kind != corrections::SourceKind::kFile;
  const bool ntrip = network && kind != corrections::SourceKind::kTcp;
  const bool serial = kind == corrections::SourceKind::kSerial;
  const auto show = [this](std::initializer_list<int> ids, bool visible) {
    for (const int id : ids)
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  show({IDC_CL_HOST_LABEL, IDC_CL_HOST, IDC_CL_PORT_LABEL, IDC_CL_PORT}, network);
  show({IDC_CL_MOUNT_LABEL, IDC_CL_MOUNT, IDC_CL_BROWSE, IDC_CL_USER_LABEL, IDC_CL_USER,
        IDC_CL_PASSWORD_LABEL, IDC_CL_PASSWORD, IDC_CL_SEND_GGA},
       ntrip);
  // Serial and file share one path field; only its label changes between device and file.
  show({IDC_CL_PATH_LABEL, IDC_CL_PATH}, !network);
  show({IDC_CL_BAUD_LABEL, IDC_CL_BAUD}, serial);
  pathLabel_.SetWindowText(resources::String(serial ? IDS_CL_DEVICE_LABEL : IDS_CL_FILE_LABEL));
}

void CComputerLinkDialog::ShowBaud(uint32_t baud) {
  // A rate of a profile written by hand that the list lacks is added to it.
  int index = baud_.FindStringExact(-1, std::to_wstring(baud).c_str());
  if (index < 0) index = baud_.AddString(std::to_wstring(baud));
  baud_.SetCurSel(index);
}

void CComputerLinkDialog::OnKindChanged() { ShowKind(ChosenKind()); }

void CComputerLinkDialog::ShowProfile(const links::CorrectionProfile& p) {
  // Keeps the whole profile, because the fallback and the times have no field on this sheet and
  // would otherwise be lost at the next save.
  options_ = p;
  // Options chosen for the profile shown before do not count for this one.
  optionsChosen_ = false;
  profile_.SetWindowText(Utf8ToWide(p.name));
  ShowKind(p.source.kind);
  host_.SetWindowText(Utf8ToWide(p.source.host));
  port_.SetWindowText(std::to_wstring(p.source.port));
  path_.SetWindowText(Utf8ToWide(p.source.path));
  ShowBaud(p.source.baud);
  mount_.SetWindowText(Utf8ToWide(p.source.mountPoint));
  user_.SetWindowText(Utf8ToWide(p.source.user));
  password_.SetWindowText(Utf8ToWide(p.source.password));
  sendGga_.SetCheck(p.sendGga ? BST_CHECKED : BST_UNCHECKED);
  reconnect_.SetCheck(p.reconnectAtStart ? BST_CHECKED : BST_UNCHECKED);
}

void CComputerLinkDialog::OnProfileClosed() {
  // A list closed without a saved entry chosen changes nothing, so a name being typed keeps the
  // fields around it.
  const auto entry =
      links::SavedEntryOf(profiles_.Entries(), &links::CorrectionProfile::name, links::ChosenItem(profile_));
  if (entry) ShowProfile(*entry);
}

links::CorrectionProfile CComputerLinkDialog::ProfileOfFields() const {
  // Starting from options_ carries over the fallback and the times; everything with a field here
  // is then replaced.
  links::CorrectionProfile p = options_;
  p.name = WideToUtf8(profile_.GetWindowText());
  // The source is emptied so that fields of other kinds fall back to their defaults rather than to
  // those of the profile shown last.
  p.source = {};
  p.source.kind = ChosenKind();
  // Only the fields of the kind count: a TCP profile keeps no login of an NTRIP one typed before.
  if (p.source.kind == corrections::SourceKind::kSerial || p.source.kind == corrections::SourceKind::kFile) {
    p.source.path = WideToUtf8(path_.GetWindowText());
    if (p.source.kind == corrections::SourceKind::kSerial) {
      const int chosen = baud_.GetCurSel();
      // Without a selected rate the default of SourceSpec stays.
      if (chosen >= 0) p.source.baud = uint32_t(std::wcstoul(baud_.GetLBText(chosen).c_str(), nullptr, 10));
    }
  } else {
    p.source.host = WideToUtf8(host_.GetWindowText());
    p.source.port = links::PortFromText(port_.GetWindowText());
    if (p.source.IsNtrip()) {
      p.source.mountPoint = WideToUtf8(mount_.GetWindowText());
      p.source.user = WideToUtf8(user_.GetWindowText());
      p.source.password = WideToUtf8(password_.GetWindowText());
    }
  }
  // The check box may still be set while hidden, so its state counts for the NTRIP kinds only.
  p.sendGga = p.source.IsNtrip() && sendGga_.GetCheck() == BST_CHECKED;
  p.reconnectAtStart = reconnect_.GetCheck() == BST_CHECKED;
  // Has to follow the filling of the source, from which the name is made.
  if (p.name.empty()) p.name = NameOf(p.source);
  return p;
}

std::optional<links::CorrectionProfile> CComputerLinkDialog::UsableProfile(links::ProfileUse use) {
  links::CorrectionProfile p = ProfileOfFields();
  if (auto problem = links::ProfileProblem(p, use)) {
    AfxMessageBox(*problem, MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  return p;
}

void CComputerLinkDialog::OnBrowse() {
  // Browsing needs neither a mount point nor a profile name, since finding the station is its
  // purpose and nothing is saved here.
  auto p = UsableProfile(links::ProfileUse::kBrowse);
  if (!p) return;
  corrections::SourceTableResult table;
  {
    // The inner block ends the wait cursor before a message or the station list opens.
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
  // Cancel, or OK without a station, leaves the mount point and the check box as they were.
  if (stations.DoModal() != IDOK || stations.SelectedMountPoint().empty()) return;
  mount_.SetWindowText(stations.SelectedMountPoint());
  sendGga_.SetCheck(stations.SelectedNmea() ? BST_CHECKED : BST_UNCHECKED);
}

void CComputerLinkDialog::OnOptions() {
  std::vector<std::string> others;
  for (const links::CorrectionProfile& saved : profiles_.Entries()) others.push_back(saved.name);
  CComputerLinkOptionsDialog options(ProfileOfFields(), others, this);
  if (options.DoModal() != IDOK) return;
  const links::CorrectionProfile& chosen = options.Profile();
  // Only these four values are taken back: the rest of the returned profile is a copy of the
  // fields, which are read afresh at Connect. Nothing is saved until then.
  options_.fallback = chosen.fallback;
  options_.fallbackSeconds = chosen.fallbackSeconds;
  options_.ggaIntervalSeconds = chosen.ggaIntervalSeconds;
  options_.noDataSeconds = chosen.noDataSeconds;
  optionsChosen_ = true;
}

void CComputerLinkDialog::OnConnect() {
  // The one button does both jobs. The link is asked here rather than trusting the button's text,
  // which may be up to a timer tick old.
  if (link_.Status().up) {
    link_.Disconnect();
    ShowState();
    return;
  }
  auto p = UsableProfile(links::ProfileUse::kConnect);
  if (!p) return;
  // A saved profile's name typed again keeps its options unless Options... set others.
  if (!optionsChosen_ && options_.name != p->name)
    for (const links::CorrectionProfile& same : profiles_.Entries())
      if (same.name == p->name) {
        p->fallback = same.fallback;
        p->fallbackSeconds = same.fallbackSeconds;
        p->ggaIntervalSeconds = same.ggaIntervalSeconds;
        p->noDataSeconds = same.noDataSeconds;
      }
  // The profile used now is the last used one; the others lose the mark.
  for (links::CorrectionProfile other : profiles_.Entries()) {
    // The profile being connected is skipped because it is saved with the mark just below; those
    // without the mark need no write.
    if (other.name == p->name || !other.lastUsed) continue;
    other.lastUsed = false;
    profiles_.AddOrUpdate(other);
  }
  p->lastUsed = true;
  profiles_.AddOrUpdate(*p);
  // From now on options_ belongs to the connected profile, so a second Connect under the same name
  // keeps its options without the search above.
  options_ = *p;
  // Whether the station wants the rover's position is read by the link from the cached
  // source table: a station typed by hand (never browsed) has its caster asked now.
  const std::filesystem::path tables = corrections::DefaultSourceTableCacheFolder();
  if (p->source.IsNtrip() && !p->sendGga && !corrections::CachedStationWantsGga(p->source, tables)) {
    CWaitCursor busy;
    // The result is not looked at: a caster that fails to answer does not stop the connection
    // attempt that follows.
    corrections::LoadSourceTable(p->source, tables, kStationLookupTime);
  }
  links::ConnectProfile(link_, *p, profiles_.Entries());
  ShowState();
}

// Reads the link afresh each time, so it also shows changes the link made by itself. Called at the
// start, on each timer tick and after Connect or Disconnect, where it saves waiting for the next
// tick.
void CComputerLinkDialog::ShowState() {
  const toolbase::ComputerLinkStatus status = link_.Status();
  connect_.SetWindowText(resources::String(status.up ? IDS_BUTTON_DISCONNECT : IDS_BUTTON_CONNECT));
  state_.SetWindowText(status.text.empty() ? resources::String(IDS_COMPUTER_LINK_DOWN)
                                           : Utf8ToWide(status.text));
  // Stays empty unless a next attempt is scheduled, which clears the countdown of an earlier tick.
  std::wstring retry;
  if (status.up && status.state == corrections::LinkState::kRetryAt) {
    // The cast drops the fraction, so 4.9 s left shows as 4, and a time already past is held at 0
    // below. Both times must come from the steady clock, which setting the system time does not
    // move.
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(status.retryAt - std::chrono::steady_clock::now());
    wchar_t text[128];
    // The value is passed as a long, so the placeholder in the resource string has to be one for a
    // long.
    std::swprintf(text, 128, resources::String(IDS_COMPUTER_LINK_NEXT).c_str(),
                  long(std::max<long>(0, left.count())));
    retry = text;
  }
  retry_.SetWindowText(retry);
}
