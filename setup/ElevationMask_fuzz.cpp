// The elevation field's text is typed by the user: whatever it holds, a mask read from it
// is within 0..90 and is exactly what the digits between the blanks say.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/GnssChoices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i < size; ++i) text += wchar_t(data[i]);  // every byte as a Latin-1 character
  const auto mask = setup::ElevationMaskOfText(text);
  if (!mask) return 0;
  if (*mask < setup::kMinElevationMask || *mask > setup::kMaxElevationMask) abort();
  // Without its blanks and leading zeros the text is the number written out.
  const size_t first = text.find_first_not_of(L" \t\n\v\f\r");
  const size_t last = text.find_last_not_of(L" \t\n\v\f\r");
  if (first == std::wstring::npos) abort();
  std::wstring digits = text.substr(first, last - first + 1);
  while (digits.size() > 1 && digits[0] == L'0') digits.erase(0, 1);
  if (digits != std::to_wstring(*mask)) abort();
  return 0;
}
