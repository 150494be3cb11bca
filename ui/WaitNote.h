#pragma once
// Names a wait of the user-interface thread that is not a receiver command (a pause
// after power-off, the check that recording runs) in the loop's wait note for its
// lifetime, so that front-ends say what the program waits for. Names are those of
// receiver/WaitNames.h; a receiver command's waits are noted by the receiver's
// WaitObserver instead.
//
//   { ui::WaitNote note(receiver::kWaitPowerOffPause, 3000); platform::Sleep(3000); }
#include <cstdint>
#include <string_view>

namespace ui {

class WaitNote {
 public:
  WaitNote(std::string_view name, uint32_t limitMs);
  ~WaitNote();
  WaitNote(const WaitNote&) = delete;
  WaitNote& operator=(const WaitNote&) = delete;
};

}  // namespace ui
