#pragma once
// The program's resources by number: the string table and the dialog templates. A
// resource library ("Lang.dll" beside the program, see ResourceLibrary.h) replaces any
// string or template by the same number while it is loaded.
#include <initializer_list>
#include <string>
#include <vector>

#include "resources/DialogTemplate.h"

namespace resources {

// The text of string resource `id`: from the loaded library when it has it, else the
// program's own; empty when neither has it.
std::wstring String(int id);
bool HasString(int id);
// The string with "%1" ... "%9" replaced by the arguments (as FormatMessage inserts them).
std::wstring FormatString(int id, std::initializer_list<std::wstring> args);
std::wstring FormatText(const std::wstring& format, std::initializer_list<std::wstring> args);

// Template `id` from the loaded library, else the program's own; nullptr when neither has it.
const DialogTemplate* Dialog(int id);

// Adds a template to the program's own table while it runs (tools, demos, tests); it
// replaces a built-in template of the same number, and a resource library still wins.
void RegisterDialog(const DialogTemplate& dialog);

// The program's own tables, without the library.
struct StringEntry {
  int id;
  const wchar_t* text;
};
const std::vector<StringEntry>& BuiltInStrings();
const std::vector<DialogTemplate>& BuiltInDialogs();

}  // namespace resources
