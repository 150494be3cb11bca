// ombrel-ctl operations of the fix: position and satellites, time to fix, A2D flags.
#include <cstdio>

#include "tools/CtlOperationBuilders.h"

namespace tools::ctl {

namespace {

json PositionJson(const PositionRecord& p) {
  char utc[64];
  // The zero padding matters most in the milliseconds: 40 ms must print as ".040", since ".40"
  // would read as 400 ms. A full value looks like 2024-03-05T07:08:09.040.
  std::snprintf(utc, sizeof utc, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", p.utcYear, p.utcMonth, p.utcDay,
                p.utcHour, p.utcMinute, p.utcSecond, p.utcMillisecond);
  return {{"latitude", p.latitude},
          {"longitude", p.longitude},
          {"ellipsoidHeight", p.ellipsoidHeight},
          {"vectorX", p.vectorX},
          {"vectorY", p.vectorY},
          {"vectorZ", p.vectorZ},
          {"altitude", p.altitude},
          {"gpsWeek", p.gpsWeek},
          {"timeOfWeek", p.timeOfWeek},
          {"satellitesUsed", p.satellitesUsed},
          {"pdop", Shortest(p.pdop)},
          {"hdop", Shortest(p.hdop)},
          {"course", p.course},
          {"speed", p.speed},
          {"glonassUsed", p.glonassUsed},
          {"fixMode", p.fixMode},
          {"correctionAge", p.correctionAge},
          {"horizontalError", Shortest(p.horizontalError)},
          {"verticalError", Shortest(p.verticalError)},
          {"utc", utc}};
}

}  // namespace

void AddPositionOperations(std::vector<Operation>& t) {
  t.push_back(NoArguments("WaitForPositionUpdate", &R::WaitForPositionUpdate));
  // The true in third place is the flag the builders call waitsForEpoch.
  t.push_back({"GetPosition", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 PositionRecord position;
                 const int result = r.GetPosition(&position);
                 // A zero result leaves the "position" key out, so an untouched record is not
                 // printed as if it were a fix.
                 if (result) out["position"] = PositionJson(position);
                 return result;
               }});
  // The result is the number of satellites and not just a success flag. With a count of zero the
  // "satellites" key is still written, as an empty list.
  t.push_back({"GetSatellites", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 SatelliteTable satellites{};
                 const int count = r.GetSatellites(&satellites);
                 json list = json::array();
                 // The table has a fixed size, so the loop stops at whichever is smaller, the
                 // count or the table. A negative count gives no pass at all.
                 for (int i = 0; i < count && i < static_cast<int>(satellites.size()); ++i) {
                   const SatelliteRecord& s = satellites[static_cast<size_t>(i)];
                   list.push_back({{"id", s.id},
                                   {"elevation", s.elevation},
                                   {"azimuth", s.azimuth},
                                   {"snr", s.snr},
                                   {"used", s.used}});
                 }
                 out["satellites"] = list;
                 // The count goes back as the receiver gave it, so it can be larger than the
                 // length of the printed list.
                 return count;
               }});
}

void AddTimeToFixOperations(std::vector<Operation>& t) {
  // The number itself is the operation's result; nothing is added to the JSON output by this
  // entry.
  t.push_back(ValueResult("GetTimeToFix", &R::GetTimeToFix, true));
  t.push_back(NoArguments("EnableTimeToFixOutput", &R::EnableTimeToFixOutput));
}

void AddA2DOperations(std::vector<Operation>& t) {
  // These three also hand their value back as the result and carry the wait flag, unlike the
  // queries that fill an output key.
  t.push_back(ValueResult("GetA2DValid", &R::GetA2DValid, true));
  t.push_back(ValueResult("GetA2DFlag1", &R::GetA2DFlag1, true));
  t.push_back(ValueResult("GetA2DFlag2", &R::GetA2DFlag2, true));
  t.push_back(NoArguments("EnableA2DOutput", &R::EnableA2DOutput));
}

}  // namespace tools::ctl
