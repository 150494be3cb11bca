#include "app/MainMenuDialog.h"

#include "app/LinkWatch.h"
#include "app/LinkWatchMessages.h"
#include "app/LinkWatchTimer.h"
#include "app/ReceiverGate.h"
#include "app/StatusLineTimer.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {
constexpr int kProgramIcon = 128;
constexpr int kMenuStripBitmap = 172;
constexpr int kMenuImageWidth = 32;
constexpr COLORREF kMenuStripTransparent = RGB(255, 0, 255);
}  // namespace

CMainMenuDlg::CMainMenuDlg(CGnssReceiver& receiver, const CorrectionLinkSettings& settings,
                           std::vector<app::MenuToolRow> rows, toolbase::Recordings* recordings,
                           toolbase::ComputerLink* computerLink, corrections::CorrectionMonitor* monitor)
    : CDialog(IDD_MAIN_MENU),
      receiver_(receiver),
      settings_(settings),
      rows_(std::move(rows)),
      recordings_(recordings),
      computerLink_(computerLink),
      monitor_(monitor) {
  AttachControl(IDC_MENU_LIST, list_);
  BindNotify(IDC_MENU_LIST, NM_CLICK, [this](NMHDR*, LRESULT*) { OpenSelectedTool(); });
  BindNotify(IDC_MENU_LIST, NM_RETURN, [this](NMHDR*, LRESULT*) { OpenSelectedTool(); });
}

BOOL CMainMenuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HICON icon = LoadIcon(nullptr, kProgramIcon);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  images_.Create(kMenuStripBitmap, kMenuImageWidth, 0, kMenuStripTransparent);
  list_.SetImageList(&images_, LVSIL_NORMAL);
  const uint32_t capabilities = receiver_.Capabilities();
  for (size_t row = 0; row < rows_.size(); ++row) {
    list_.InsertItem(int(row), resources::String(rows_[row].labelStringId).c_str(), rows_[row].image);
    // A tool this receiver cannot serve stays in its place, dimmed; a tap says why.
    if (!app::RowServed(rows_[row], capabilities)) list_.SetItemState(int(row), LVIS_CUT, LVIS_CUT);
  }
  return TRUE;
}

bool CMainMenuDlg::MayEndWithLinkUp() {
  if (computerLink_ == nullptr || !computerLink_->Status().up) return true;
  return AfxMessageBox(UINT(IDS_COMPUTER_LINK_END_ASK), MB_YESNO) == IDYES;
}

void CMainMenuDlg::OnOK() {
  if (MayEndWithLinkUp()) CDialog::OnOK();
}

void CMainMenuDlg::OnCancel() {
  if (MayEndWithLinkUp()) CDialog::OnCancel();
}

void CMainMenuDlg::OpenSelectedTool() {
  // A tap that arrives while a tool runs belongs to the tool's window, not to the menu.
  if (toolRunning_) return;
  const int row = list_.GetSelectionMark();
  if (row < 0 || size_t(row) >= rows_.size() || rows_[size_t(row)].open == nullptr) return;
  if (!app::RowServed(rows_[size_t(row)], receiver_.Capabilities())) {
    AfxMessageBox(UINT(IDS_TOOL_NEEDS_BOARD), MB_OK);
    return;
  }
  toolbase::ToolContext context{receiver_, settings_, receiverPort_, recordings_, computerLink_, monitor_};
  toolRunning_ = true;
  const toolbase::ToolOutcome outcome = rows_[size_t(row)].open(context);
  toolRunning_ = false;
  if (outcome == toolbase::ToolOutcome::EndMenu) {
    turnedOff_ = true;
    EndDialog(IDOK);
  }
}

namespace app {

MenuEnd RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings,
                    const std::vector<MenuToolRow>& table, toolbase::Recordings* recordings,
                    toolbase::ComputerLink* computerLink, corrections::CorrectionMonitor* monitor) {
  // The tools reach the receiver through the gate: while the link watch opens it again
  // after a lost link (in the background), their calls fail at once.
  ReceiverGate gate(receiver);
  const int deviceType = receiver.GetDeviceType();
  CMainMenuDlg menu(gate, settings, MenuRowsFor(deviceType, table), recordings, computerLink, monitor);
  const std::wstring port = ReceiverPortDescription(deviceType);
  menu.SetReceiverPort(port);
  // While the menu runs, a lost receiver link is told and the receiver opened again.
  LinkWatch watch(gate, settings.isExternalGps, LinkWatchMessages(port));
  INT_PTR result = IDCANCEL;
  {
    LinkWatchTimer ticking(watch);
    StatusLineTimer line(gate, monitor);
    result = menu.DoModal();
  }
  watch.Stop();  // a reopen under way ends before the receiver is closed
  {
    CWaitCursor wait;
    receiver.Close();
  }
  if (result != IDOK) return MenuEnd::Cancelled;
  settings = menu.Settings();
  return menu.TurnedOff() ? MenuEnd::TurnedOff : MenuEnd::Ok;
}

}  // namespace app
