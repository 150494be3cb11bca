/*
 * Builds and runs a sample dialog whose controls report what they heard on one status line.
 * RegisterWebSampleDialog must run first, because the dialog and its property pages find their
 * templates, and the canvas its window class, by the IDs and names registered there. The
 * constructor attaches the control objects, OnInitDialog fills them and binds the handlers, and
 * from then on most events end in Say. The property sheet and the nested sample dialog run
 * modally, and their results are read from their objects afterwards.
 */
#include "web/sample/WebSampleDialog.h"

#include <thread>

#include "gfx/Resources.h"
#include "resources/Resources.h"
#include "resources/TemplateBuilders.h"
#include "ui/testing/SampleDialog.h"
#include "web/ReceiverWaitBridge.h"

namespace web::sample {

namespace {
// OnTimer compares against this ID and passes other timers to the base class.
constexpr UINT_PTR kTickTimer = 1;
// The order matters: the station rows use their own index as the image index.
constexpr int kStationIcons[] = {128, 184, 102};  // the programs' own icons
}  // namespace

void RegisterWebSampleDialog() {
  using namespace resources::build;
  resources::ControlTemplate canvas = Make(resources::ControlType::Custom, kCanvas, L"", 4, 90, 152, 40, 0);
  // The class name must equal the one registered below, since it ties this template entry to its
  // window class.
  canvas.className = kCanvasClass;
  resources::RegisterDialog(
      Dialog(kDialogId, L"Web sample", 160, 178,
             {
                 Label(kStatus, L"Ready", 4, 2, 152),
                 Label(IDC_STATIC, L"Station:", 4, 14, 30),
                 Label(kStation, kHostileStation, 36, 14, 120),
                 List(kStations, 4, 26, 152, 44, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                 Label(IDC_STATIC, L"Mode:", 4, 76, 24),
                 DropList(kMode, 28, 74, 64, {L"Rover", L"Base", L"Static"}),
                 EditBox(kName, 96, 74, 60),
                 canvas,
                 Push(kClick, L"&Click", 4, 134, 36),
                 Push(kMessage, L"&Message", 42, 134, 38),
                 Push(kWait, L"&Wait", 82, 134, 36),
                 Push(kSample, L"&Sample", 120, 134, 36),
                 Check(kRemember, L"&Remember", 4, 152, 70),
                 Label(kTick, L"", 78, 152, 78),
                 Push(kSheet, L"S&heet", 4, 164, 36, 12),
             }));
  resources::RegisterDialog(ChildPage(Dialog(kGnssPageId, L"GNSS", 160, 150,
                                             {
                                                 Label(kPageStatus, L"", 4, 4, 152),
                                                 Check(kSbas, L"&SBAS", 4, 18, 60),
                                                 Radio(kRover, L"R&over", 4, 32, 50, true),
                                                 Radio(kBase, L"&Base", 60, 32, 50, false),
                                                 Label(IDC_STATIC, L"Mask:", 4, 48, 24),
                                                 EditBox(kMask, 30, 46, 30, ES_NUMBER),
                                                 Spin(kMaskSpin, 60, 46),
                                                 Label(IDC_STATIC, L"Level:", 4, 64, 24),
                                                 SliderBar(kLevel, 30, 62, 100),
                                                 Label(IDC_STATIC, L"PIN:", 4, 80, 24),
                                                 EditBox(kPin, 30, 78, 40, ES_PASSWORD | ES_NUMBER),
                                             })));
  resources::RegisterDialog(ChildPage(Dialog(kOutputPageId, L"Output", 160, 150,
                                             {
                                                 Label(IDC_STATIC, L"Rate:", 4, 6, 30),
                                                 DropList(kRate, 36, 4, 60, {L"1 Hz", L"5 Hz", L"10 Hz"}),
                                             })));
  WNDCLASS wc;
  // The default procedure is enough here, because drawing and pen input are handled by the
  // CWebSampleCanvas object attached to the control.
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = kCanvasClass;
  RegisterClass(&wc);
  // The Sample button opens this other dialog, so its template has to be registered as well.
  ui::testing::RegisterSampleDialog();
}

// Draws everything anew from marks on each paint, so the marks survive whenever the window is
// repainted.
void CWebSampleCanvas::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, RGB(255, 255, 240));
  CBrush frame(RGB(0, 0, 128));
  dc.FrameRect(client, &frame);
  CPen red(PS_SOLID, 1, RGB(220, 0, 0));
  CPen* old = dc.SelectObject(&red);
  for (const Mark& m : marks) {
    if (m.hold) {
      // GDI leaves out the right and bottom edge, hence +5 against -4: for x = 20 the circle
      // covers 16 to 24, centred on the point. LineTo likewise omits its end point, so the cross
      // arms run from 17 to 23.
      dc.Ellipse(m.point.x - 4, m.point.y - 4, m.point.x + 5, m.point.y + 5);
    } else {
      dc.MoveTo(m.point.x - 3, m.point.y);
      dc.LineTo(m.point.x + 4, m.point.y);
      dc.MoveTo(m.point.x, m.point.y - 3);
      dc.LineTo(m.point.x, m.point.y + 4);
    }
  }
  // The old pen goes back before red is destroyed at the end of the method, as a pen must not be
  // deleted while a device context still has it selected.
  dc.SelectObject(old);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(3, 2, L"Tap here");
}

void CWebSampleCanvas::OnLButtonDown(UINT, CPoint point) {
  // Decided before the mark is stored, because the mark keeps its kind and OnPaint picks circle or
  // cross by it.
  bool hold = RecognizeTapAndHold(m_hWnd);
  marks.push_back({point, hold});
  Invalidate();
  // Calling an empty std::function throws, so a canvas without a listener has to skip the report.
  if (report)
    report(std::wstring(hold ? L"Hold" : L"Pen down") + L" at " + std::to_wstring(point.x) + L"," +
           std::to_wstring(point.y));
}

void CWebSampleCanvas::OnLButtonUp(UINT, CPoint point) {
  if (report) report(L"Pen up at " + std::to_wstring(point.x) + L"," + std::to_wstring(point.y));
}

// waits is kept by reference and must outlive the dialog, while the options are copied.
CWebSampleDialog::CWebSampleDialog(WaitStatus& waits, WebSampleOptions options)
    : CDialog(kDialogId), waits_(waits), options_(options) {
  AttachControl(kStations, stations_);
  AttachControl(kMode, modes_);
  AttachControl(kCanvas, canvas_);
}

BOOL CWebSampleDialog::OnInitDialog() {
  icons_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
  for (int id : kStationIcons)
    if (auto icon = gfx::LoadResourceIcon(id, 16)) icons_.Add(*icon);
  stations_.SetImageList(&icons_, LVSIL_SMALL);
  stations_.InsertColumn(0, L"Station", LVCFMT_LEFT, 140);
  stations_.InsertColumn(1, L"Range", LVCFMT_RIGHT, 80);
  const wchar_t* const kRows[][2] = {
      {L"ALPHA", L"12 km"}, {kHostileStation, L"123 km"}, {L"CHARLIE", L"1234 km"}};
  // i is both the row and the image index, so row 1 shows the second icon added. The columns are
  // inserted first because the second text goes into column 1.
  for (int i = 0; i < 3; ++i) {
    stations_.InsertItem(i, kRows[i][0], i);
    stations_.SetItemText(i, 1, kRows[i][1]);
  }
  stations_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  modes_.SetCurSel(0);
  canvas_.report = [this](const std::wstring& text) { Say(text); };

  // The handlers are bound after the list and the mode are filled, so the filling itself doesn't
  // overwrite "Ready" on the status line.
  BindNotify(kStations, LVN_ITEMCHANGED, [this](NMHDR* nm, LRESULT*) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(nm);
    // Item changes also arrive for focus and for the row that loses the selection. Only the step
    // from unselected to selected is reported, so moving from row 0 to row 1 gives one message,
    // for row 1.
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
      Say(L"Row: " + stations_.GetItemText(change->iItem, 0));
  });
  BindNotify(kStations, LVN_KEYDOWN, [this](NMHDR* nm, LRESULT*) {
    Say(L"Key " + std::to_wstring(reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey));
  });
  BindNotify(kStations, LVN_COLUMNCLICK, [this](NMHDR* nm, LRESULT*) {
    Say(L"Column " + std::to_wstring(reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem));
  });
  BindCommand(kMode, CBN_SELCHANGE, [this] { Say(L"Mode: " + modes_.GetLBText(modes_.GetCurSel())); });
  BindCommand(kName, EN_CHANGE, [this] { Say(L"Typed: " + GetDlgItemText(kName)); });
  BindClicked(kClick, [this] { Say(L"Clicked " + std::to_wstring(++clicks_)); });
  BindClicked(kRemember, [this] { Say(IsDlgButtonChecked(kRemember) ? L"Remember: on" : L"Remember: off"); });
  BindClicked(kMessage, [this] {
    int answer = AfxMessageBox(L"Keep the station <b>" + std::wstring(kHostileStation) + L"</b>?",
                               MB_YESNO | MB_ICONQUESTION);
    Say(answer == IDYES ? L"Answer: Yes" : L"Answer: No");
  });
  BindClicked(kWait, [this] { OnWait(); });
  BindClicked(kSheet, [this] { OnSheet(); });
  BindClicked(kSample, [this] {
    ui::testing::CSampleDialog sample;
    // DoModal returns only once the dialog has closed. The name is then read from the object,
    // which is still alive.
    INT_PTR result = sample.DoModal();
    Say(result == IDOK ? L"Sample: OK, name " + sample.name : L"Sample: Cancel");
  });
  // With the default of 0 no timer is started and the tick line stays empty.
  if (options_.tickTime.count() > 0) SetTimer(kTickTimer, UINT(options_.tickTime.count()));
  return TRUE;
}

namespace {

// The pages keep what they showed when the sheet ends with OK. The first page says on
// its own status line what its radio buttons, up-down, slider and PIN field told it.
class CGnssPage : public CPropertyPage {
 public:
  CGnssPage() : CPropertyPage(kGnssPageId) {
    AttachControl(kMaskSpin, spin_);
    AttachControl(kLevel, level_);
  }
  // Written only in OnOK, so it keeps false if the sheet is cancelled or this page was never
  // opened.
  bool sbas = false;

 protected:
  BOOL OnInitDialog() override {
    CheckRadioButton(kRover, kBase, kRover);
    spin_.SetRange32(0, 90);
    spin_.SetPos(10);
    level_.SetRange(0, 10);
    level_.SetPos(3);
    // Bound after the starting values are set, so setting those doesn't write to the page's status
    // line.
    BindClicked(kRover, [this] { SetDlgItemText(kPageStatus, L"Rover"); });
    BindClicked(kBase, [this] { SetDlgItemText(kPageStatus, L"Base"); });
    BindCommand(kMask, EN_CHANGE, [this] { SetDlgItemText(kPageStatus, L"Mask " + GetDlgItemText(kMask)); });
    // A sample, not a secret: the status shows what the masked field holds.
    BindCommand(kPin, EN_CHANGE, [this] { SetDlgItemText(kPageStatus, L"PIN " + GetDlgItemText(kPin)); });
    return TRUE;
  }
  void OnHScroll(UINT code, UINT, CWnd* control) override {
    // Waits for the end of the movement, which gives one message per drag instead of one per step.
    // control is tested first because a scroll message can come without a control.
    if (control && control->GetDlgCtrlID() == kLevel && code == TB_ENDTRACK)
      SetDlgItemText(kPageStatus, L"Level " + std::to_wstring(level_.GetPos()));
  }
  void OnOK() override {
    // Reads the check box while its window still exists; after DoModal only this member is left
    // for OnSheet to read.
    sbas = IsDlgButtonChecked(kSbas) == BST_CHECKED;
    CPropertyPage::OnOK();
  }

 private:
  CSpinButtonCtrl spin_;
  CSliderCtrl level_;
};

class COutputPage : public CPropertyPage {
 public:
  COutputPage() : CPropertyPage(kOutputPageId) { AttachControl(kRate, rates_); }
  // Keeps this text when the sheet ends with OK but the page was never opened, since a property
  // page gets its window, and its OnOK call, only once it has been shown.
  std::wstring rate = L"not shown";

 protected:
  BOOL OnInitDialog() override {
    // Selects an entry at the start, so that OnOK doesn't ask for the text of index -1.
    rates_.SetCurSel(0);
    return TRUE;
  }
  void OnOK() override {
    rate = rates_.GetLBText(rates_.GetCurSel());
    CPropertyPage::OnOK();
  }

 private:
  CComboBox rates_;
};

}  // namespace

void CWebSampleDialog::OnSheet() {
  // The pages are declared before the sheet, which holds pointers to them, so they outlive it and
  // can still be read after DoModal. With SBAS ticked and the second page never opened, the status
  // reads "Sheet: OK, SBAS on, rate not shown".
  CGnssPage gnss;
  COutputPage output;
  CPropertySheet sheet(L"Settings");
  sheet.AddPage(&gnss);
  sheet.AddPage(&output);
  if (sheet.DoModal() != IDOK) return Say(L"Sheet: Cancel");
  Say(std::wstring(L"Sheet: OK, SBAS ") + (gnss.sbas ? L"on" : L"off") + L", rate " + output.rate);
}

// Blocks the loop as two receiver commands do, under the wait cursor, and reports each
// wait as the receiver's wait observer would: half the time reading, half setting.
void CWebSampleDialog::OnWait() {
  CWaitCursor wait;
  ReceiverWaitBridge bridge(waits_);
  for (const char* operation : {"QueryGnssConfig", "SetGnssConfig"}) {
    bridge.OnWaitStarted(operation, 120000);
    // Each of the two waits takes half the time: the default 2000 ms gives 1000 ms each. The sleep
    // is on the dialog's own thread, so the dialog handles no event until both are over.
    std::this_thread::sleep_for(options_.waitTime / 2);
    // Every start is paired with an end for the same operation before the next one starts.
    bridge.OnWaitEnded(operation, true);
  }
  Say(L"Waited");
}

// The tick line carries the wall-clock time of its change (microseconds), so that a page
// can tell how long the change took to reach it.
void CWebSampleDialog::OnTimer(UINT_PTR id) {
  if (id != kTickTimer) return CDialog::OnTimer(id);
  auto now = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // ticks_ is raised before use, so the first line says "tick 1". The system clock is used because
  // a steady clock's value can't be compared with the time a page reads.
  SetDlgItemText(kTick, L"tick " + std::to_wstring(++ticks_) + L" " + std::to_wstring(now.count()));
}

}  // namespace web::sample
