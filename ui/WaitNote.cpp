/*
 * Puts a named, limited wait into the loop's note and blanks it on destruction.
 */
#include "ui/WaitNote.h"

#include "platform/Text.h"
#include "ui/Loop.h"

namespace ui {

WaitNote::WaitNote(std::string_view name, uint32_t limitMs) {
  Loop::Get().SetWaitNote(platform::Utf8ToWide(name), limitMs);
}

WaitNote::~WaitNote() { Loop::Get().SetWaitNote(L"", 0); }

}  // namespace ui
