#pragma once
// CDialingDialog: "Dialing...", shown while the receiver's modem sets up a GSM data call.
// Once a second it asks the modem state: while the call is being set up (states 2 to 4)
// the status line animates its dots; the connected state (5) or a failure (below 2,
// above 5) closes the dialog. "Close" hangs up and closes; Enter does nothing. The
// dialog has no time limit of its own. After it closes, LastModemState() tells the
// outcome (5: connected). The dots continue across runs: the counter is the program's.
#include <string>

#include "ui/AfxWin.h"

class CGnssReceiver;

class CDialingDialog : public CDialog {
 public:
  explicit CDialingDialog(CGnssReceiver* receiver);

  std::wstring phoneNumber;  // set before the dialog runs
  int LastModemState() const { return lastModemState_; }

  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 1000;
  // The animation counter shared by every run (0..3).
  static int AnimationCounter();
  static void ResetAnimationCounterForTests();
  // Tests tick the dialog by hand: a period this long keeps the timer from firing.
  static void SetTimerPeriodForTests(UINT ms);

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnClose();
  void ShowStatus(const std::wstring& text);

  CGnssReceiver* receiver_;
  int lastModemState_ = 4;
};
