// ombrel-ctl operations of the base station and RTK.
#include "tools/CtlOperationBuilders.h"

namespace tools::ctl {

void AddBaseStationOperations(std::vector<Operation>& t) {
  t.push_back(TextOut("QueryStationId", "id", &R::QueryStationId));
  t.push_back(OneText("SetStationId", "id", &R::SetStationId));
  t.push_back({"QueryBasePosition", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 double lat = 0, lon = 0, height = 0;
                 const int result = r.QueryBasePosition(&lat, &lon, &height);
                 // The JSON type keeps insertion order, so the three values print in the order in
                 // which SetBasePosition takes them.
                 if (result) out.update({{"latitude", lat}, {"longitude", lon}, {"height", height}});
                 return result;
               }});
  t.push_back({"SetBasePosition",
               {{"latitude", kNumber}, {"longitude", kNumber}, {"height", kNumber}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 // Latitude and longitude are signed decimal degrees, negative for south and west:
                 // -33.5 goes out to the board as 3330.0000000,S, which is 33 degrees and 30
                 // minutes.
                 return r.SetBasePosition(a.Number(0), a.Number(1), a.Number(2));
               }});
  // Waits for a fresh epoch, because the length comes from a published record. A vector record
  // with the components 3.0, 4.0 and 0.0 gives 5.0 metres.
  t.push_back({"GetBaselineLength", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 float metres = 0;
                 const int result = r.GetBaselineLength(&metres);
                 if (result) out["metres"] = Shortest(metres);
                 return result;
               }});
}

void AddRtkOperations(std::vector<Operation>& t) {
  t.push_back(NoArguments("ResetRtk", &R::ResetRtk));
  t.push_back({"SetKnownPoint",
               {{"latitude", kNumber}, {"longitude", kNumber}, {"height", kNumber}, {"reference", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 // The accessor has to fit the kind declared at that position: the first three are
                 // numbers and the fourth, the reference, is an integer.
                 return r.SetKnownPoint(a.Number(0), a.Number(1), a.Number(2), a.Int(3));
               }});
  // Takes a double, while GetBaselineLength above reads a float; both use the name metres for the
  // value.
  t.push_back(OneNumber("SetBaselineLength", "metres", &R::SetBaselineLength));
  t.push_back(OneBool("SetBaselineMode", "on", &R::SetBaselineMode));
  t.push_back(OneInt("SetDynamics", "dynamics", &R::SetDynamics));
  // Both occupation calls take the same type, name and description, so one builder serves them and
  // their argument lists cannot drift apart.
  t.push_back(Occupation("StartOccupation", &R::StartOccupation));
  t.push_back(Occupation("EndOccupation", &R::EndOccupation));
  // SetCmrType below has the same two integers in the same order; they stay separate entries
  // because each name is looked up by itself.
  t.push_back(
      {"SetRtcmType",
       {{"type", kInt}, {"interval", kInt}},
       false,
       [](R& r, const Arguments& a, json&, const CtlOptions&) { return r.SetRtcmType(a.Int(0), a.Int(1)); }});
  t.push_back({"SetRnxType",
               {{"a", kInt}, {"b", kInt}, {"c", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetRnxType(a.Int(0), a.Int(1), a.Int(2));
               }});
  t.push_back(
      {"SetCmrType",
       {{"type", kInt}, {"interval", kInt}},
       false,
       [](R& r, const Arguments& a, json&, const CtlOptions&) { return r.SetCmrType(a.Int(0), a.Int(1)); }});
  t.push_back(OneInt("SetBaseOutputMessages", "preset", &R::SetBaseOutputMessages));
}

// Kept apart from AddRtkOperations because the table puts the A2D, antenna, restart, radio power
// and modem setup runs between the two.
void AddRtkModeOperations(std::vector<Operation>& t) {
  t.push_back({"QueryRtkMode2", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 int mode = 0, second = 0;
                 // Two values come back here, so the entry is written out; QueryRtkMode below
                 // returns one and fits IntOut.
                 const int result = r.QueryRtkMode2(&mode, &second);
                 if (result) out.update({{"mode", mode}, {"second", second}});
                 return result;
               }});
  t.push_back(IntOut("QueryRtkMode", "mode", &R::QueryRtkMode));
  t.push_back({"SetRtkModeWithParam",
               {{"mode", kInt}, {"param", kInt}},
               false,
               [](R& r, const Arguments& a, json&, const CtlOptions&) {
                 return r.SetRtkModeWithParam(a.Int(0), a.Int(1));
               }});
  t.push_back(OneInt("SetRtkMode", "mode", &R::SetRtkMode));
}

}  // namespace tools::ctl
