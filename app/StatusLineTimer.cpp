/*
 * Samples the receiver and the monitor and hands the finished line to the loop, once on
 * construction and then on each timer tick. The timer callback carries no object pointer, so it
 * finds the instance through active_, which the constructor sets before the timer starts.
 */
#include "app/StatusLineTimer.h"

#include "receiver/ReceiverCodes.h"
#include "ui/Loop.h"
#include "ui/WinApi.h"

namespace app {

StatusLineTimer* StatusLineTimer::active_ = nullptr;

StatusLineTimer::StatusLineTimer(CGnssReceiver& receiver, corrections::CorrectionMonitor* monitor)
    : receiver_(receiver), monitor_(monitor) {
  active_ = this;
  Tick();
  id_ = SetTimer(nullptr, 0, kTickMs, &StatusLineTimer::OnTimer);
}

StatusLineTimer::~StatusLineTimer() {
  // The timer ends first, so no later tick can refill the line that is cleared below.
  if (id_) KillTimer(nullptr, id_);
  active_ = nullptr;
  ui::Loop::Get().SetStatusLine({});
}

void StatusLineTimer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (active_) active_->Tick();
}

void StatusLineTimer::Tick() {
  StatusLineInputs in;
  receiver_.GetPosition(&in.position);
  in.receiverLive = freshness_.Live(receiver_.IsReaderRunning() != 0, in.position);
  if (monitor_) {
    corrections::RoverFacts rover;
    rover.fixed = in.position.fixMode == receiver::kFixRtkFixed;
    in.link = monitor_->View(rover);
  }
  ui::Loop::Get().SetStatusLine(line_.Update(in, ui::Loop::Get().NowMs()));
}

}  // namespace app
