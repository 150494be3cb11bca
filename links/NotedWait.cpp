/*
 * Sleeps on the calling thread, with a note set in the loop before and cleared after.
 */
#include "links/NotedWait.h"

#include <chrono>
#include <thread>

#include "ui/Loop.h"

namespace links {

void WaitShowingNote(const std::wstring& operation, uint32_t ms) {
  ui::Loop& loop = ui::Loop::Get();
  loop.SetWaitNote(operation, ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  loop.SetWaitNote(L"", 0);
}

}  // namespace links
