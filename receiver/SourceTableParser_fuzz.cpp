// Any text through the source-table parser and the station-line parser: no crash, no
// field longer than its record size, no list entry without a station line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "receiver/SourceTableParser.h"

namespace {

void CheckRecord(const StationRecord& r) {
  const bool fits =
      r.mountPoint.size() < StationRecord::kTextSize && r.identifier.size() < StationRecord::kTextSize &&
      r.format.size() < StationRecord::kTextSize && r.formatDetails.size() < StationRecord::kTextSize &&
      r.navSystem.size() < StationRecord::kTextSize && r.network.size() < StationRecord::kTextSize &&
      r.country.size() < StationRecord::kCountrySize && r.generator.size() < StationRecord::kTextSize &&
      r.compression.size() < StationRecord::kTextSize && r.authentication.size() < StationRecord::kFlagSize &&
      r.fee.size() < StationRecord::kFlagSize;
  if (!fits || r.distance != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  StationList list;
  SourceTableParser parser(list);
  parser.Reset();
  for (char c : text) parser.Feed(c);
  for (int i = 0; i < list.Count(); ++i) CheckRecord(*list.Get(i));
  // CR never reaches a line, so a station line may be spread over CRs.
  std::string withoutCr(text);
  std::erase(withoutCr, '\r');
  if (list.Count() > 0 && withoutCr.find("STR") == std::string::npos) std::abort();
  CheckRecord(ParseStationLine(text));
  return 0;
}
