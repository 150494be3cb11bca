#include "setup/GnssChoices.h"

#include <climits>

#include "receiver/ReceiverCodes.h"

namespace setup {

namespace {

// The blanks C's atoi skips in the "C" locale.
bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

std::vector<std::wstring> TrackingModesFor(int deviceType) {
  if (deviceType != receiver::kDeviceBoard) return {L"GPS L1"};
  return {L"GPS L1", L"GPS/GLONASS L1", L"GPS L1/L2P", L"GPS L1/L2C"};
}

int AntennaRowOfName(std::wstring_view name) {
  for (size_t row = 0; row < kAntennaTable.size(); ++row)
    if (name == kAntennaTable[row].name) return int(row);
  return kUnknownAntennaRow;
}

int ElevationMaskOfText(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return int(value);
}

}  // namespace setup
