/*
 * Sets the loop's wait note at construction and resets it at destruction; no earlier note is
 * restored.
 */
#include "ui/WaitNote.h"

#include "ui/Loop.h"
#include "ui/Utf8.h"

namespace ui {

WaitNote::WaitNote(std::string_view name, uint32_t limitMs) {
  Loop::Get().SetWaitNote(FromUtf8(name), limitMs);
}

WaitNote::~WaitNote() { Loop::Get().SetWaitNote(L"", 0); }

}  // namespace ui
