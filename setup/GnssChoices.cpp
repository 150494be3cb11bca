/*
 * Supplies the tracking modes of a device type, the table row of an antenna name and the elevation
 * mask in a typed text. The functions are independent and keep no state.
 */
#include "setup/GnssChoices.h"

#include "receiver/ReceiverCodes.h"

namespace setup {

namespace {

// Blanks around the number: space, tab and the other C white-space characters.
bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

std::vector<std::wstring> TrackingModesFor(int deviceType) {
  if (deviceType != receiver::kDeviceBoard) return {L"GPS L1"};
  return {L"GPS L1", L"GPS/GLONASS L1", L"GPS L1/L2P", L"GPS L1/L2C"};
}

// The match is exact, including case, and the first equal row wins.
int AntennaRowOfName(std::wstring_view name) {
  for (size_t row = 0; row < kAntennaTable.size(); ++row)
    if (name == kAntennaTable[row].name) return int(row);
  return kUnknownAntennaRow;
}

std::optional<int> ElevationMaskOfText(std::wstring_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == end) return std::nullopt;
  int value = 0;
  for (size_t i = begin; i < end; ++i) {
    // A sign is refused too, so no negative value can arise.
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
    // Checked after every digit: "123" stops at 123, while "007" gives 7.
    if (value > kMaxElevationMask) return std::nullopt;  // also stops any overflow
  }
  return value;
}

}  // namespace setup
