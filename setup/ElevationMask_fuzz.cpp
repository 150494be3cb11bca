// The elevation field's text is typed by the user: whatever it holds, the mask read from
// it is the one C's wcstoll reads in base 10, clamped to the int range.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "setup/GnssChoices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i < size; ++i) text += wchar_t(data[i]);  // every byte as a Latin-1 character
  const int mask = setup::ElevationMaskOfText(text);
  // The reference reads a C string: it stops at the first NUL, where the parser stops too.
  long long reference = std::wcstoll(text.c_str(), nullptr, 10);
  if (reference > INT_MAX) reference = INT_MAX;
  if (reference < INT_MIN) reference = INT_MIN;
  if (mask != int(reference)) abort();
  return 0;
}
