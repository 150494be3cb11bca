// Recording: storage, raw data files and interval, debug (ATL) recording, and the
// observation counter.
#include <ctime>

#include "sim/board/BoardFirmware.h"
#include "sim/common/Nmea.h"

namespace sim::board {

// Storage 0 is there in every configuration, storage 1 only with a card configured; any other
// number does not exist.
bool BoardFirmware::StorageExists(int storage) const {
  return storage == 0 || (storage == 1 && config_.storageCard);
}

void BoardFirmware::SetStorage(const Command& c, Answer& a) {
  auto v = IntField(c.Field(1), 0, 1);
  if (c.Count() != 2 || !v) return Nak(a, "MEM,0 (internal) or MEM,1 (storage card) expected");
  // Raw and debug recording share this setting, so either one blocks a change. Naming the current
  // storage again is still acknowledged.
  if (*v != state_.rawStorage && (state_.rawRecording || state_.debugRecording))
    return Nak(a, "storage cannot change while recording");
  state_.rawStorage = *v;
  Ack(a);
}

void BoardFirmware::QueryStorage(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,MEM,%d", state_.rawStorage));
}

void BoardFirmware::SetRawRecording(const Command& c, Answer& a) {
  const std::string& v = c.Field(1);
  if (c.Count() != 2 || (v != "Y" && v != "N")) return Nak(a, "REC,Y or REC,N expected");
  // Clears the stopped mark too, so the query goes from S back to N.
  if (v == "N") {
    state_.rawRecording = false;
    state_.rawStopped = false;
    state_.rawFile = "NONE";
    return Ack(a);
  }
  Ack(a);
  // A repeated REC,Y is acknowledged but keeps the current file name and does not use up a session
  // letter.
  if (state_.rawRecording) return;
  if (!StorageExists(state_.rawStorage)) {
    // Accepted, but there is nowhere to write: the recording stops at once.
    output_.Note("raw recording: the chosen storage does not exist, recording stopped");
    state_.rawStopped = true;
    state_.rawFile = "NONE";
    return;
  }
  std::time_t now = std::chrono::system_clock::to_time_t(scheduler_.Utc());
  std::tm tm{};
  gmtime_r(&now, &tm);
  state_.rawRecording = true;
  state_.rawStopped = false;
  // Station id, day of the year in UTC and session letter. For station ABCD on 1 February with
  // rawSession at 2, tm_yday is 31, which gives ABCD032C.QVR. After 26 sessions the letter returns
  // to A.
  state_.rawFile =
      Format("%s%03d%c.QVR", state_.stationId.c_str(), tm.tm_yday + 1, 'A' + state_.rawSession % 26);
  state_.rawSession++;
}

void BoardFirmware::QueryRawRecording(const Command&, Answer& a) {
  Reply(a, std::string("PQVRR,REC,") + (state_.rawRecording ? "Y" : state_.rawStopped ? "S" : "N"));
}

void BoardFirmware::QueryCurrentFile(const Command&, Answer& a) {
  Reply(a, "PQVRR,FIL,CUR," + state_.rawFile);
}

void BoardFirmware::SetRawInterval(const Command& c, Answer& a) {
  auto v = NumberField(c.Field(1), 0.05, 999.99);
  if (c.Count() != 2 || !v) return Nak(a, "interval of 0.05 to 999.99 seconds expected");
  state_.rawInterval = *v;
  Ack(a);
}

void BoardFirmware::QueryRawInterval(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,DRI,%.2f", state_.rawInterval));
}

void BoardFirmware::SetDebugRecording(const Command& c, Answer& a) {
  auto on = OnOffField(c.Field(1));
  if (c.Count() != 2 || !on) return Nak(a, "ATL,ON or ATL,OFF expected");
  // The counter restarts only on the change from off to on; a repeated ON leaves it running.
  if (*on && !state_.debugRecording) state_.debugKilobytes = 0;
  state_.debugRecording = *on;
  // Unlike raw recording, the switch stays on without storage, and QueryDebugRecording then
  // reports E.
  if (*on && !StorageExists(state_.rawStorage))
    output_.Note("debug recording switched on, but the chosen storage does not exist");
  Ack(a);
}

void BoardFirmware::QueryDebugRecording(const Command&, Answer& a) {
  // ON,<kilobytes written>,R while it writes; ON,0,E when it is on but cannot write.
  if (!state_.debugRecording) return Reply(a, "PQVRR,ATL,OFF,0,N");
  if (!StorageExists(state_.rawStorage)) return Reply(a, "PQVRR,ATL,ON,0,E");
  Reply(a, Format("PQVRR,ATL,ON,%u,R", state_.debugKilobytes));
}

// Clears the two counters that the OBI sentence reports.
void BoardFirmware::ResetObservationInfo(const Command& c, Answer& a) {
  if (c.Count() != 2) return Nak(a, "OBI,RST takes no value");
  state_.observationEpochs = 0;
  state_.observationSeconds = 0;
  Ack(a);
}

}  // namespace sim::board
