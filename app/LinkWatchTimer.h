#pragma once
// Runs a LinkWatch on the user-interface thread: a thread timer ticks it every second, in
// whatever loop runs (the main menu, a sheet, a message box), for the life of this object.
#include "app/LinkWatch.h"
#include "win32/Types.h"

namespace app {

class LinkWatchTimer {
 public:
  static constexpr UINT kTickMs = 1000;

  explicit LinkWatchTimer(LinkWatch& watch);
  ~LinkWatchTimer();
  LinkWatchTimer(const LinkWatchTimer&) = delete;
  LinkWatchTimer& operator=(const LinkWatchTimer&) = delete;

 private:
  static void OnTimer(HWND, UINT, UINT_PTR, DWORD);
  static LinkWatch* watch_;  // one watch at a time: the program has one receiver
  UINT_PTR id_ = 0;
};

}  // namespace app
