/*
 * Builds a small dialog from an in-memory template and keeps its controls in step.
 * RegisterSampleDialog() must run before the dialog is created, since it supplies both the
 * template and the window class the canvas names. List and combo notifications update the status
 * label and the canvas's mode text, while taps on the canvas collect as points for the next paint.
 * OnOK copies the choices into public members for the caller.
 */
#include "ui/testing/SampleDialog.h"

#include "resources/Resources.h"
#include "resources/TemplateBuilders.h"

namespace ui::testing {

void RegisterSampleDialog() {
  using namespace resources::build;
  resources::ControlTemplate canvas =
      Make(resources::ControlType::Custom, kSampleCanvas, L"", 6, 110, 144, 50, 0);
  canvas.className = kSampleCanvasClass;
  resources::RegisterDialog(
      Dialog(kSampleDialogId, L"Sample", 156, 177,
             {
                 Label(kSampleStatus, L"Nothing selected", 6, 4, 144),
                 List(kSampleList, 6, 16, 144, 56, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                 Label(IDC_STATIC, L"Mode:", 6, 78, 30),
                 DropList(kSampleMode, 40, 76, 110, {L"Rover", L"Base", L"Static"}),
                 Label(IDC_STATIC, L"Name:", 6, 94, 30),
                 EditBox(kSampleName, 40, 92, 110),
                 canvas,
             }));
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = kSampleCanvasClass;
  RegisterClass(&wc);  // fails harmlessly when already registered
}

void CSampleCanvas::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, RGB(255, 255, 255));
  CBrush frame(RGB(0, 0, 0));
  dc.FrameRect(client, &frame);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  // LineTo leaves out its end point, hence +4 against -3: a tap at x = 10 colours 7 to 13.
  for (const CPoint& p : taps) {
    dc.MoveTo(p.x - 3, p.y);
    dc.LineTo(p.x + 4, p.y);
    dc.MoveTo(p.x, p.y - 3);
    dc.LineTo(p.x, p.y + 4);
  }
  // The pen must be out of the device context before red is destroyed.
  dc.SelectObject(old);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(3, 2, mode);
}

void CSampleCanvas::OnLButtonDown(UINT, CPoint point) {
  taps.push_back(point);
  Invalidate();
}

BOOL CSampleDialog::OnInitDialog() {
  list_.InsertColumn(0, L"Station", LVCFMT_LEFT, 80);
  list_.InsertColumn(1, L"Distance", LVCFMT_RIGHT, 60);
  const wchar_t* const kStations[][2] = {
      {L"ALPHA", L"   12 km"}, {L"BRAVO", L"  123 km"}, {L"CHARLIE", L" 1234 km"}};
  for (int i = 0; i < 3; ++i) {
    list_.InsertItem(i, kStations[i][0]);
    list_.SetItemText(i, 1, kStations[i][1]);
  }
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Selecting by code sends no CBN_SELCHANGE, so the canvas gets its first mode by hand.
  modes_.SetCurSel(0);
  canvas.mode = modes_.GetLBText(0);

  BindNotify(kSampleList, LVN_ITEMCHANGED, [this](NMHDR* nm, LRESULT*) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(nm);
    // The notification also comes when a row loses its selection; only the newly selected row may
    // set the label.
    if (change->uNewState & LVIS_SELECTED)
      SetDlgItemText(kSampleStatus, L"Selected: " + list_.GetItemText(change->iItem, 0));
  });
  BindCommand(kSampleMode, CBN_SELCHANGE, [this] {
    canvas.mode = modes_.GetLBText(modes_.GetCurSel());
    canvas.Invalidate();
  });
  return TRUE;
}

void CSampleDialog::OnOK() {
  selectedRow = list_.GetSelectionMark();
  mode = modes_.GetCurSel() >= 0 ? modes_.GetLBText(modes_.GetCurSel()) : L"";
  name = GetDlgItemText(kSampleName);
  // Ends the dialog, so the controls are read before it.
  CDialog::OnOK();
}

}  // namespace ui::testing
