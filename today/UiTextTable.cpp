/*
 * Keeps the dialogs' texts in one English table and answers lookups by index. The one-argument
 * lookup takes the language from the launcher configuration and hands it to the two-argument one,
 * which checks the index and ignores the language. The literals are copied into strings once, on
 * the first valid lookup, and callers get references to those shared strings.
 */
#include "today/UiTextTable.h"

#include <array>
#include <iterator>

#include "today/LauncherConfig.h"

namespace {

// A text's position is its index and callers ask by number, so a line added or removed in the
// middle shifts every later text. The numbers at the side mark each tenth index: L"File" is 10.
const wchar_t* const kEnglishTexts[] = {
    L"Margins",
    L"Skin",
    L"Skin2",
    L"About",
    L"Please uninstall from setting. Ombrel can't uninstall from TODAY screen.",
    L"Info",
    L"Delete Ombrel information?",
    L"Uninstall",
    L"Delete today information?",
    L"The information was deleted. Please uninstall.",
    L"File",  // 10
    L"Options",
    L"Name",
    L"File path",
    L"Command line",
    L"Import shortcuts to current group?",
    L"Import",
    L"Delete selected item(s)?",
    L"Delete",
    L"Main",
    L"Language",  // 20
    L"Groups",
    L"Lines of icons",
    L"Icon margins",
    L"Horizontal",
    L"Vertical",
    L"Window margins",
    L"Left",
    L"Right",
    L"Top",
    L"Bottom",  // 30
    L"Icon size",
    L"Background bitmap",
    L"Stretch background bitmap",
    L"Settings icon (18x18 bitmap)",
    L"Tab with border",
    L"Arrow icon (18x18 bitmap)",
    L"Reverse arrow positions",
    L"Add",
    L"Edit",
    L"Delete",  // 40
    L"Up",
    L"Down",
    L"Cut",
    L"Copy",
    L"Paste",
    L"Import path",
    L"Select multiple",
    L"Cancel",
    L"Select file",
    L"Icon",  // 50
    L"Icon name width",
    L"Icon name enable",
    L"Added files reach more than 200, Do you want to continue?",
    L"Too many files imported",
    L"Tab set to fix width",
    L"Tab width",
    L"Tab with line extend",
    L"Menu bar at bottom",
    L"Icon name at bottom",
    L"Icon name height",  // 60
    L"Settings icon",
    L"Settings icon short cut (tap and hold)",
    L"Tab",
    L"Menu bar enable",
    L"Settings",
    L"Ombrel height",
    L"System",
    L"Tab border 3D",
    L"Setting icon enable",
    L"Arrow icons enable",  // 70
    L"Change icon",
    L"Next",
    L"Previous",
    L"Zero",
    L"Icon path",
    L"Icon handle",
    L"Select all",
    L"Check",
    L"Help",
    L"Help and credit",  // 80
    L"Menu bar margin",
    L"Tab with line wrap around",
    L"Tap empty space advance to next group",
};
// Stops the build when a literal is added or dropped without changing kTextCount. Two swapped
// lines still pass, since only the count is compared.
static_assert(std::size(kEnglishTexts) == UiTextTable::kTextCount);

const std::array<std::wstring, UiTextTable::kTextCount>& EnglishTexts() {
  // Built on the first call, and only once even if several threads arrive together.
  static const auto texts = [] {
    std::array<std::wstring, UiTextTable::kTextCount> table;
    for (int i = 0; i < UiTextTable::kTextCount; ++i) table[i] = kEnglishTexts[i];
    return table;
  }();
  return texts;
}

}  // namespace

const std::wstring& UiTextTable::Text(int index) { return Text(TheLauncherConfig().Language, index); }

const std::wstring& UiTextTable::Text(int /*language*/, int index) {
  // Static because a reference to it is returned; an ordinary local would be gone before the
  // caller read it.
  static const std::wstring kNone;
  // Only table 0 exists; every language reads it.
  if (index < 0 || index >= kTextCount) return kNone;
  return EnglishTexts()[index];
}
