#pragma once
// The test's own thread is the user-interface thread: the driver runs on another one.
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace app::testing {

inline void RunOnUiThread(const std::function<void(ui::testing::Driver&)>& script,
                          const std::function<void()>& body) {
  ui::Loop::Get().AdoptThisThread();
  ui::testing::RunWithDriver(script, body);
}

}  // namespace app::testing
