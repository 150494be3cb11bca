#pragma once
// Every text the item's dialogs show, by index, per language.
#include <string>

class UiTextTable {
 public:
  static constexpr int kTextCount = 84;
  static constexpr int kLanguageCount = 1;

  // Text [index] of the table for the language setting of the library's configuration.
  static const std::wstring& Text(int index);
  // Text [index] of a language's table. A language without a table of its own uses
  // table 0, so a stored value from a later version never leaves a dialog blank. An
  // index outside 0 to 83 gives the empty text.
  static const std::wstring& Text(int language, int index);
};
