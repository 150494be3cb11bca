#pragma once
// Keeps the status line (app/StatusLine.h) of every page up to date: a thread timer
// reads the receiver and the correction monitor once a second, in whatever loop runs
// (the menu, a sheet, a message box), for the life of this object, and hands the line to
// the loop, whose snapshots carry it to the front-end. The line is cleared at the end.
#include "app/StatusLine.h"
#include "corrections/CorrectionMonitor.h"
#include "receiver/GnssReceiver.h"
#include "status/ReceiverFreshness.h"
#include "win32/Types.h"

namespace app {

class StatusLineTimer {
 public:
  static constexpr UINT kTickMs = 1000;

  // Neither is owned; monitor may be nullptr (no correction link in this run).
  StatusLineTimer(CGnssReceiver& receiver, corrections::CorrectionMonitor* monitor);
  ~StatusLineTimer();
  StatusLineTimer(const StatusLineTimer&) = delete;
  StatusLineTimer& operator=(const StatusLineTimer&) = delete;

  void Tick();

 private:
  static void OnTimer(HWND, UINT, UINT_PTR, DWORD);
  static StatusLineTimer* active_;  // one line at a time: the program has one screen

  CGnssReceiver& receiver_;
  corrections::CorrectionMonitor* monitor_;
  status::ReceiverFreshness freshness_;
  StatusLine line_;
  UINT_PTR id_ = 0;
};

}  // namespace app
