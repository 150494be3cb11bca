// CBoardReceiver: RTK base and rover set-up: station id, base and known positions,
// baseline, RTK mode, occupations and the correction messages a base sends.
#include <vector>

#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"

using receiver::CommandLine;
using receiver::OnOffWord;
using receiver::Put;
using receiver::PutText;
using receiver::ReplyFlag;

namespace {

// Sets up the receiver as an RTK base or rover by sending one command line per setting. Text,
// positions and mode codes are converted first, and a conversion that yields nothing ends the
// method with 0 before anything is sent. The base position and mode queries share one reply flag
// and one published record, which they read only after Query succeeds. SetBaseOutputMessages sends
// nothing itself: it walks a preset table and calls the public RNX, RTCM and CMR setters for each
// entry.
constexpr size_t kStationIdArgumentBytes = 11;
constexpr size_t kOccupationArgumentBytes = 255;
constexpr int kRtcmTypeOnly[] = {0, 1000};  // RTCM types sent without an interval

// The correction messages of each SetBaseOutputMessages preset, sent in order.
enum class MessageKind { Rnx, Rtcm, Cmr };
// The meaning of the numbers depends on kind. Rnx passes all three on to SetRnxType; Rtcm and Cmr
// use a as the message type and b as the interval, and leave c at 0.
struct PresetCall {
  MessageKind kind;
  int a, b, c;
};
// The position in this list is the preset number callers pass, 0 to 6, so new presets belong at
// the end; inserting or reordering would change what existing numbers select. Types 0 and 1000
// carry an interval of 0 because SetRtcmType does not send it.
const std::vector<std::vector<PresetCall>> kBaseOutputPresets = {
    {{MessageKind::Rnx, 4, 1, 31}},
    {{MessageKind::Rnx, 100, 1, 31}},
    {{MessageKind::Rnx, 101, 1, 31}},
    {{MessageKind::Rtcm, 1000, 0, 0},
     {MessageKind::Rtcm, 1004, 1, 0},
     {MessageKind::Rtcm, 1006, 13, 0},
     {MessageKind::Rtcm, 1012, 1, 0},
     {MessageKind::Rtcm, 1033, 31, 0}},
    {{MessageKind::Rtcm, 0, 0, 0},
     {MessageKind::Rtcm, 18, 1, 0},
     {MessageKind::Rtcm, 23, 31, 0},
     {MessageKind::Rtcm, 24, 13, 0}},
    {{MessageKind::Rtcm, 0, 0, 0},
     {MessageKind::Rtcm, 1, 1, 0},
     {MessageKind::Rtcm, 3, 30, 0},
     {MessageKind::Rtcm, 31, 1, 0}},
    {{MessageKind::Cmr, 0, 1, 0},
     {MessageKind::Cmr, 1, 30, 0},
     {MessageKind::Cmr, 2, 30, 0},
     {MessageKind::Cmr, 3, 1, 0}},
};

}  // namespace

int CBoardReceiver::QueryStationId(std::wstring* id) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,STI"), ReplyFlag::kStationId)) return 0;
  PutText(id, state_.published.stationId.Get().View());
  return 1;
}

int CBoardReceiver::SetStationId(const wchar_t* id) {
  Scope scope(channel_, __func__);
  const auto text = receiver::TextArgument(id, kStationIdArgumentBytes);
  // TextArgument gives no value when it cannot produce an argument from the id and the size limit,
  // and then the station id stays as it was.
  if (!text) return 0;
  return Set(CommandLine("$PQVRS,STI,%s", text->c_str()));
}

int CBoardReceiver::QueryBasePosition(double* latitude, double* longitude, double* height) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,CPD,POS"), ReplyFlag::kRtk)) return 0;
  // The position and the mode live in the same record, so one copy keeps latitude, longitude and
  // height consistent with each other.
  const receiver::RtkRecord rtk = state_.published.rtk.Get();
  Put(latitude, rtk.baseLatitude);
  Put(longitude, rtk.baseLongitude);
  Put(height, rtk.baseHeight);
  return 1;
}

int CBoardReceiver::SetBasePosition(double latitude, double longitude, double height) {
  Scope scope(channel_, __func__);
  const auto fields = receiver::FormatPositionFields(latitude, longitude, height);
  // Without formatted fields nothing is sent, so the receiver keeps its earlier base position.
  if (!fields) return 0;
  return Set(CommandLine("$PQVRS,POS,%s", fields->c_str()));
}

int CBoardReceiver::ResetRtk() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,CPD,RST"));
}

int CBoardReceiver::SetKnownPoint(double latitude, double longitude, double height, int reference) {
  Scope scope(channel_, __func__);
  const auto fields = receiver::FormatPositionFields(latitude, longitude, height);
  if (!fields) return 0;
  return Set(
      CommandLine("$PQVRS,KPI,%s,%s", fields->c_str(), receiver::KnownPointReferenceWord(reference).c_str()));
}

// The length goes out with six decimals: 1.5 becomes LEN,1.500000.
int CBoardReceiver::SetBaselineLength(double metres) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,CPD,ARR,LEN,%f", metres));
}

int CBoardReceiver::SetBaselineMode(bool on) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,CPD,ARR,MOD,%s", OnOffWord(on).c_str()));
}

// Differs from EndOccupation only in the field after the type: type 2 sends OCC,2,0 here and
// OCC,2,1 there, each followed by name and description.
int CBoardReceiver::StartOccupation(int type, const wchar_t* name, const wchar_t* description) {
  Scope scope(channel_, __func__);
  const auto nameText = receiver::TextArgument(name, kOccupationArgumentBytes);
  const auto descriptionText = receiver::TextArgument(description, kOccupationArgumentBytes);
  // Both texts have to convert; if either fails, the occupation is not started.
  if (!nameText || !descriptionText) return 0;
  return Set(CommandLine("$PQVRS,OCC,%d,0,%s,%s", type, nameText->c_str(), descriptionText->c_str()));
}

int CBoardReceiver::EndOccupation(int type, const wchar_t* name, const wchar_t* description) {
  Scope scope(channel_, __func__);
  const auto nameText = receiver::TextArgument(name, kOccupationArgumentBytes);
  const auto descriptionText = receiver::TextArgument(description, kOccupationArgumentBytes);
  if (!nameText || !descriptionText) return 0;
  return Set(CommandLine("$PQVRS,OCC,%d,1,%s,%s", type, nameText->c_str(), descriptionText->c_str()));
}

// The interval is dropped for the types in kRtcmTypeOnly: type 1000 with interval 5 sends
// TYP,1000, while type 1004 with interval 1 sends TYP,1004,1.
int CBoardReceiver::SetRtcmType(int type, int interval) {
  Scope scope(channel_, __func__);
  for (int typeOnly : kRtcmTypeOnly) {
    if (type == typeOnly) return Set(CommandLine("$PQVRS,RTC,TYP,%d", type));
  }
  return Set(CommandLine("$PQVRS,RTC,TYP,%d,%d", type, interval));
}

int CBoardReceiver::SetRnxType(int a, int b, int c) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,RNX,TYP,%d,%d,%d", a, b, c));
}

int CBoardReceiver::SetCmrType(int type, int interval) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,CMR,TYP,%d,%d", type, interval));
}

// Holds its Scope over the whole preset while each setter it calls opens another on the same
// channel, so Scope has to allow nesting.
int CBoardReceiver::SetBaseOutputMessages(int preset) {
  Scope scope(channel_, __func__);
  // A number outside the table sends nothing and still returns 1, so a result of 1 alone does not
  // prove that a preset was applied.
  if (preset < 0 || static_cast<size_t>(preset) >= kBaseOutputPresets.size()) return 1;
  for (const PresetCall& call : kBaseOutputPresets[static_cast<size_t>(preset)]) {
    int result = 0;
    switch (call.kind) {
      case MessageKind::Rnx:
        result = SetRnxType(call.a, call.b, call.c);
        break;
      case MessageKind::Rtcm:
        result = SetRtcmType(call.a, call.b);
        break;
      case MessageKind::Cmr:
        result = SetCmrType(call.a, call.b);
        break;
    }
    // The first failure ends the preset, and what was sent before it is not undone. If 1006 fails
    // in preset 3, types 1000 and 1004 have already been set and 1012 and 1033 are never sent.
    if (!result) return 0;
  }
  return 1;
}

// Sends the same query as QueryRtkMode but also hands out the record's second value, taken from
// the same copy as the mode.
int CBoardReceiver::QueryRtkMode2(int* mode, int* second) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,CPD,MOD"), ReplyFlag::kRtk)) return 0;
  const receiver::RtkRecord rtk = state_.published.rtk.Get();
  Put(mode, rtk.mode);
  Put(second, rtk.second);
  return 1;
}

int CBoardReceiver::QueryRtkMode(int* mode) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,CPD,MOD"), ReplyFlag::kRtk)) return 0;
  Put(mode, state_.published.rtk.Get().mode);
  return 1;
}

int CBoardReceiver::SetRtkModeWithParam(int mode, int param) {
  Scope scope(channel_, __func__);
  const std::string word = receiver::RtkModeWord(mode);
  // A mode without a word is refused here, so the receiver never gets a MOD line with an empty
  // mode field.
  if (word.empty()) return 0;
  return Set(CommandLine("$PQVRS,CPD,MOD,%s,%d", word.c_str(), param));
}

// Sends the mode word alone; SetRtkModeWithParam adds a number as one more field.
int CBoardReceiver::SetRtkMode(int mode) {
  Scope scope(channel_, __func__);
  const std::string word = receiver::RtkModeWord(mode);
  if (word.empty()) return 0;
  return Set(CommandLine("$PQVRS,CPD,MOD,%s", word.c_str()));
}

// Writes ROV directly, so it needs no mode code and has no conversion that could fail.
int CBoardReceiver::SetRoverMode() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,CPD,MOD,ROV"));
}
