/*
 * A SetTimer timer without a window calls a plain static function, so the watch to tick sits in a
 * static pointer for this object's life.
 */
#include "app/LinkWatchTimer.h"

#include "ui/Loop.h"
#include "ui/WinApi.h"

namespace app {

LinkWatch* LinkWatchTimer::watch_ = nullptr;

LinkWatchTimer::LinkWatchTimer(LinkWatch& watch) {
  watch_ = &watch;
  id_ = SetTimer(nullptr, 0, kTickMs, &LinkWatchTimer::OnTimer);
}

LinkWatchTimer::~LinkWatchTimer() {
  if (id_) KillTimer(nullptr, id_);
  watch_ = nullptr;
}

void LinkWatchTimer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (watch_) watch_->Tick(ui::Loop::Get().NowMs());
}

}  // namespace app
