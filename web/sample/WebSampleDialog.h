#pragma once
// The dialog of ombrel-web-sample: one of each thing the browser client draws and sends,
// with a status line that says what the program heard, for trying the front-end out by
// hand and for the browser tests.
#include <chrono>
#include <string>
#include <vector>

#include "gfx/ImageList.h"
#include "ui/AfxWin.h"
#include "web/WaitStatus.h"

namespace web::sample {

constexpr int kDialogId = 3900;
constexpr int kStatus = 3901;
constexpr int kStation = 3902;
constexpr int kStations = 3903;
constexpr int kMode = 3904;
constexpr int kName = 3905;
constexpr int kCanvas = 3906;
constexpr int kClick = 3907;
constexpr int kMessage = 3908;
constexpr int kWait = 3909;
constexpr int kSample = 3910;
constexpr int kTick = 3911;
constexpr int kRemember = 3912;
constexpr int kSheet = 3913;
constexpr int kGnssPageId = 3920;
constexpr int kSbas = 3921;
constexpr int kPageStatus = 3922;
constexpr int kRover = 3923;
constexpr int kBase = 3924;
constexpr int kMask = 3925;
constexpr int kMaskSpin = 3926;
constexpr int kLevel = 3927;
constexpr int kPin = 3928;
constexpr int kOutputPageId = 3930;
constexpr int kRate = 3931;
inline const wchar_t* const kCanvasClass = L"WebSampleCanvas";
// A station name as it may come from a caster's source table: text, never markup.
inline const wchar_t* const kHostileStation = L"<img src=x onerror=alert(1)>";

// Registers the template and the canvas class (again is harmless).
void RegisterWebSampleDialog();

struct WebSampleOptions {
  std::chrono::milliseconds waitTime{2000};  // how long "Wait" blocks the loop
  std::chrono::milliseconds tickTime{0};     // > 0: the tick line changes this often
};

// Marks each pen-down with a cross (a circle for a tap-and-hold).
class CWebSampleCanvas : public CWnd {
 public:
  struct Mark {
    CPoint point;
    bool hold;
  };
  std::vector<Mark> marks;
  std::function<void(const std::wstring&)> report;

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
};

class CWebSampleDialog : public CDialog {
 public:
  CWebSampleDialog(WaitStatus& waits, WebSampleOptions options);

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  void Say(const std::wstring& text) { SetDlgItemText(kStatus, text); }
  void OnWait();
  void OnSheet();

  WaitStatus& waits_;
  WebSampleOptions options_;
  CListCtrl stations_;
  CComboBox modes_;
  CWebSampleCanvas canvas_;
  CImageList icons_;
  int clicks_ = 0;
  int ticks_ = 0;
};

}  // namespace web::sample
