#pragma once
// The JSON lines that the tools print for the receiver records:
//   {"record":"position","latitude":…,…,"utc":"YYYY-MM-DDThh:mm:ss.mmm"}
//   {"record":"satellites","count":N,"satellites":[{"id":…,"elevation":…,"azimuth":…,
//    "snr":…,"used":0|1},…]}
// Any receiver (board or SiRF) that fills these records prints through here.
#include <cstdint>
#include <string>

#include "receiver/ReceiverRecords.h"

namespace tools {

void AppendPositionJson(std::string& out, const PositionRecord& position);
// The first `count` satellites of the table.
void AppendSatellitesJson(std::string& out, const SatelliteTable& satellites, int32_t count);
// "YYYY-MM-DDThh:mm:ss.mmm" of the record's UTC fields.
std::string UtcText(const PositionRecord& position);

}  // namespace tools
