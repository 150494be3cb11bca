#pragma once
// The fixed choices of the GNSS settings page: the tracking modes a device type offers,
// the external antenna table, and how the elevation field's text becomes a mask.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// Tracking-mode list texts; the index of an entry is the receiver's GNSS configuration
// number. The board handheld offers all four, the basic GPS handhelds only the first.
std::vector<std::wstring> TrackingModesFor(int deviceType);

struct AntennaRow {
  const wchar_t* shown;  // text of the list
  const wchar_t* name;   // antenna name exchanged with the receiver
};
// Row 4 shows string 180 ("Unknown"), loaded when the page opens.
inline constexpr int kUnknownAntennaRow = 4;
inline constexpr std::array<AntennaRow, 5> kAntennaTable = {{
    {L"ZEP400(L1 GPS)", L"ZEP400"},
    {L"QVR204410(L1 GPS/GLONASS)", L"QVR204410"},
    {L"QVR204411(L1/L2/L5 GPS/GLONASS/GALILEO)", L"QVR204411"},
    {L"DOR300712(L1/L2 GPS/GLONASS)", L"DOR300712"},
    {L"Unknown", L"UNKNOWN"},
}};
// The first row whose antenna name equals `name` exactly (letter case counts), else the
// unknown row.
int AntennaRowOfName(std::wstring_view name);

// The elevation field's text as a mask: a whole number of degrees from kMinElevationMask
// to kMaxElevationMask, digits only, blanks around it allowed. Anything else (empty,
// letters, a sign, a fraction, out of range) is nullopt: the page then says so and sends
// nothing, instead of a mask of 0 or one the receiver refuses.
inline constexpr int kMinElevationMask = 0;
inline constexpr int kMaxElevationMask = 90;
std::optional<int> ElevationMaskOfText(std::wstring_view text);

}  // namespace setup
