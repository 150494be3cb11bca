// ombrel-ctl operations of raw data and debug recording and the observation information.
#include "tools/CtlOperationBuilders.h"

namespace tools::ctl {

void AddRecordingOperations(std::vector<Operation>& t) {
  t.push_back(OneInt("SetRawDataStorage", "where", &R::SetRawDataStorage));
  t.push_back(IntOut("QueryRawDataStorage", "where", &R::QueryRawDataStorage));
  t.push_back(OneBool("SetRawRecording", "on", &R::SetRawRecording));
  t.push_back(TextOut("QueryCurrentRawFile", "name", &R::QueryCurrentRawFile));
  t.push_back(TextOut("GetCurrentRawFile", "name", &R::GetCurrentRawFile));
  // An operation of this shape has no output parameter, so its answer can only be the result
  // itself; a 0 here also makes ombrel-ctl exit with status 1.
  t.push_back(NoArguments("IsRawRecording", &R::IsRawRecording));
  t.push_back(NoArguments("HasRecordingStopped", &R::HasRecordingStopped));
  t.push_back(NoArguments("ClearRecordingStopped", &R::ClearRecordingStopped));
  t.push_back(OneNumber("SetRawDataInterval", "seconds", &R::SetRawDataInterval));
  t.push_back(NumberOut("QueryRawDataInterval", "seconds", &R::QueryRawDataInterval));
  t.push_back(NoArguments("QueryDebugRecording", &R::QueryDebugRecording));
  t.push_back(OneBool("SetDebugRecording", "on", &R::SetDebugRecording));
  t.push_back(NoArguments("ResetObservationInfo", &R::ResetObservationInfo));
  t.push_back(OneBool("EnableObservationInfoOutput", "on", &R::EnableObservationInfoOutput));
  // The true makes RunCtl wait for a fresh epoch before the call; without it the values could come
  // from an epoch published earlier.
  t.push_back({"GetObservationInfo", {}, true, [](R& r, const Arguments&, json& out, const CtlOptions&) {
                 float value = 0;
                 int count = 0;
                 const int result = r.GetObservationInfo(&value, &count);
                 // The float goes through Shortest so that it prints with its own few digits; the
                 // integer count needs no such step.
                 if (result) out.update({{"value", Shortest(value)}, {"count", count}});
                 return result;
               }});
}

void AddDebugRecordingStateOperation(std::vector<Operation>& t) {
  // This single entry is a separate run because the table places it between the GNSS and the
  // time-to-fix operations.
  t.push_back(
      {"QueryDebugRecordingState", {}, false, [](R& r, const Arguments&, json& out, const CtlOptions&) {
         DebugRecordingRecord record;
         const int result = r.QueryDebugRecordingState(&record);
         // The record is read only after a non-zero result; otherwise the printed object has no
         // outputs.
         if (result) out.update({{"on", record.on}, {"value", record.value}, {"flagR", record.flagR}});
         return result;
       }});
}

}  // namespace tools::ctl
