#pragma once
// A fixed pause of the user-interface thread that front-ends show as a wait, with what
// is awaited and the seconds counting, as they show the receiver's own waits.
#include <cstdint>
#include <functional>
#include <string>

namespace links {

// Blocks for `ms` with the pause noted in the loop (busy, "operation", at most ms).
void WaitShowingNote(const std::wstring& operation, uint32_t ms);

// How a page pauses; tests give one that only records the pause.
using TimedWait = std::function<void(uint32_t ms)>;

}  // namespace links
