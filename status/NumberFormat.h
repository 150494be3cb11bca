#pragma once
// Formats that come from outside the code (the string table, which a resource library may
// replace, and the sky plot's label format) hold one number. They are filled in by
// replacing "%d" rather than by printf, so a translated text can never make the program
// read arguments that are not there.
#include <string>

namespace status {

// The format with its first "%d" replaced by the number; "%%" is a percent sign; any
// other character, "%" included, stands as it is.
std::wstring InsertNumber(const std::wstring& format, int value);

}  // namespace status
