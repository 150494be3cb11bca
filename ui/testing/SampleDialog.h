#pragma once
// The sample dialog of the user-interface layer: built from a template, with a list view,
// a combo box, an edit box and a custom-drawn canvas. Tests drive it; a front-end can show
// it to try the layer out.
#include <string>
#include <vector>

#include "ui/AfxWin.h"

namespace ui::testing {

constexpr int kSampleDialogId = 2900;
constexpr int kSampleStatus = 2901;
constexpr int kSampleList = 2902;
constexpr int kSampleMode = 2903;
constexpr int kSampleName = 2904;
constexpr int kSampleCanvas = 2905;
inline const wchar_t* const kSampleCanvasClass = L"SampleCanvas";

// Registers the template and the canvas's window class (once is enough; again is harmless).
void RegisterSampleDialog();

// The canvas: white, framed, with a red cross at each point the pen went down and the
// chosen mode written in its corner.
class CSampleCanvas : public CWnd {
 public:
  std::vector<CPoint> taps;
  std::wstring mode;

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
};

class CSampleDialog : public CDialog {
 public:
  CSampleDialog() : CDialog(kSampleDialogId) {
    AttachControl(kSampleList, list_);
    AttachControl(kSampleMode, modes_);
    AttachControl(kSampleCanvas, canvas);
  }

  // What the user chose, taken on OK.
  int selectedRow = -1;
  std::wstring mode;
  std::wstring name;
  CSampleCanvas canvas;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CListCtrl list_;
  CComboBox modes_;
};

}  // namespace ui::testing
