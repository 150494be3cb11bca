/*
 * Plays a GNSS receiver for tests: the overridden operations pass their name, inputs and
 * out-pointers to Run, which logs the call, picks an answer and writes the answer's values through
 * the pointers. Answers are looked up by operation name alone: a queued one first, then the
 * standing one, then a built-in default. Assign converts a scripted value to the pointer's type,
 * and FakeValueText makes the text that tests compare. Log, answers, hooks and device type share
 * one mutex, which is released while a hook runs.
 */
#include "ui/testing/FakeReceiver.h"

#include <cstdio>
#include <type_traits>

#include "platform/Text.h"

namespace ui::testing {

namespace {

// Writes one scripted value through an out-parameter of a compatible type.
struct Assign {
  // A reference, so the value must outlive this visitor; Run builds one for each output within the
  // std::visit call.
  const FakeValue& value;
  // Gives null when the variant holds another type, which is how the operators below detect a
  // mismatch.
  template <class T>
  static const T* As(const FakeValue& v) {
    return std::get_if<T>(&v);
  }
  // Lets a script write 1 for a double or a bool output, and the reverse. A string or a record
  // counts as 0, so pairing one with a numeric output stores 0 instead of leaving the output
  // alone.
  double Number() const {
    if (auto* i = As<int>(value)) return *i;
    if (auto* d = As<double>(value)) return *d;
    if (auto* b = As<bool>(value)) return *b ? 1 : 0;
    return 0;
  }
  // The cast truncates towards zero: a scripted 2.7 arrives as 2 and -2.7 as -2. A null `out` is
  // skipped, here and in the other operators.
  void operator()(int* out) const {
    if (out) *out = int(Number());
  }
  void operator()(double* out) const {
    if (out) *out = Number();
  }
  void operator()(float* out) const {
    if (out) *out = float(Number());
  }
  // Tests the number before any truncation, so 0.5 gives true although an int output would get 0.
  void operator()(bool* out) const {
    if (out) *out = Number() != 0;
  }
  // Strings and records are not converted: when the scripted type differs, the target keeps its
  // old contents.
  void operator()(std::wstring* out) const {
    if (auto* s = As<std::wstring>(value); out && s) *out = *s;
  }
  void operator()(PositionRecord* out) const {
    if (auto* r = As<PositionRecord>(value); out && r) *out = *r;
  }
  void operator()(SatelliteTable* out) const {
    if (auto* r = As<SatelliteTable>(value); out && r) *out = *r;
  }
  void operator()(NmeaOutputTable* out) const {
    if (auto* r = As<NmeaOutputTable>(value); out && r) *out = *r;
  }
  void operator()(DebugRecordingRecord* out) const {
    if (auto* r = As<DebugRecordingRecord>(value); out && r) *out = *r;
  }
  // The list is replaced, not extended. Clear comes after the type check, so a mismatched value
  // leaves the old stations in place.
  void operator()(StationList* out) const {
    if (auto* r = As<std::vector<StationRecord>>(value); out && r) {
      out->Clear();
      for (const StationRecord& s : *r) out->Append(s);
    }
  }
};

}  // namespace

// The text does not show the numeric type: int 5 and double 5.0 both give 5. Strings are quoted,
// with quotes inside them left unescaped. The record types and the station vector share one text,
// so their contents have to be compared through FakeCall::arguments.
std::string FakeValueText(const FakeValue& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) {
    // %g keeps six significant digits: 47.1234567 gives 47.1235, and 0.1f widened to double gives
    // 0.1. Even a long result such as -1.23457e-308 fits in the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", *d);
    return buffer;
  }
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* s = std::get_if<std::wstring>(&value)) return "\"" + platform::WideToUtf8(*s) + "\"";
  return "{record}";
}

// `operation` has to equal the name string the override passes to Run; another spelling is stored
// but matches no call. Answers for one operation are used first in, first out.
void FakeReceiver::Answer(const std::string& operation, int result, std::vector<FakeValue> outputs) {
  std::lock_guard lock(mutex_);
  queued_[operation].push_back({result, std::move(outputs)});
}

// Replaces an earlier standing answer for the operation. Queued answers are left alone and still
// go first.
void FakeReceiver::AnswerAlways(const std::string& operation, int result, std::vector<FakeValue> outputs) {
  std::lock_guard lock(mutex_);
  always_[operation] = {result, std::move(outputs)};
}

// Holds one hook per operation, so a second one replaces the first, and it runs on every later
// call. An empty function switches it off, since Run tests the hook before calling it.
void FakeReceiver::OnCall(const std::string& operation, std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  hooks_[operation] = std::move(hook);
}

void FakeReceiver::SetSatellites(const std::vector<SatelliteRecord>& satellites) {
  // Entries after the given satellites stay value-initialised; satellites beyond the table's size
  // are dropped.
  SatelliteTable table{};
  size_t n = std::min(satellites.size(), table.size());
  for (size_t i = 0; i < n; ++i) table[i] = satellites[i];
  // The count serves as the result, so three satellites give 3. An empty vector gives 0, and Run
  // then leaves the caller's table unwritten.
  AnswerAlways("GetSatellites", int(n), {table});
}

// Copies the texts under the lock, so a test can compare them while other threads go on calling.
std::vector<std::string> FakeReceiver::Calls() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const FakeCall& call : calls_) texts.push_back(call.text);
  return texts;
}

std::vector<FakeCall> FakeReceiver::CallsOf(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  std::vector<FakeCall> found;
  for (const FakeCall& call : calls_)
    if (call.operation == operation) found.push_back(call);
  return found;
}

// Takes no lock itself: CallsOf locks mutex_, and a std::mutex must not be locked twice by one
// thread.
int FakeReceiver::Count(const std::string& operation) const { return int(CallsOf(operation).size()); }

// Empties the log alone; queued answers, standing answers and hooks stay.
void FakeReceiver::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

// The path shared by the operations: log the call and pick hook and answer under the lock, run the
// hook unlocked, then write the outputs and return the result.
int FakeReceiver::Run(const std::string& operation, std::vector<FakeValue> arguments,
                      std::vector<Output> outputs) {
  // Copies filled in under the lock and used after its release, so the hook or another thread may
  // change the script meanwhile.
  std::function<void()> hook;
  Scripted answer;
  bool scripted = false;
  {
    std::lock_guard lock(mutex_);
    // The text grows from SetRtkMode( to SetRtkMode(3). `arguments` is copied into the call, so
    // the loop can go on reading the parameter.
    FakeCall call{operation, arguments, operation + "("};
    for (size_t i = 0; i < arguments.size(); ++i) call.text += (i ? ", " : "") + FakeValueText(arguments[i]);
    call.text += ")";
    // Logged before the hook runs, so a hook that reads Calls() already finds this call there.
    calls_.push_back(std::move(call));
    if (auto it = hooks_.find(operation); it != hooks_.end()) hook = it->second;
    // A used-up queue stays in the map as an empty vector, hence the empty() test before front().
    if (auto it = queued_.find(operation); it != queued_.end() && !it->second.empty()) {
      answer = it->second.front();
      // Removed under the same lock that read it, so two threads cannot get the same queued
      // answer.
      it->second.erase(it->second.begin());
      scripted = true;
    } else if (auto a = always_.find(operation); a != always_.end()) {
      answer = a->second;
      scripted = true;
    }
  }
  // Called without the lock, so the hook may block, or use Answer or Calls, which lock mutex_
  // themselves. The answer is already chosen: one that the hook scripts serves a later call, not
  // this one.
  if (hook) hook();
  // Unscripted, the fake is a receiver that is connected (its reader runs) at 1 Hz.
  if (!scripted) return operation == "GetOutputRate" || operation == "IsReaderRunning" ? 1 : 0;
  // Pairs values with pointers by position and stops at the shorter list: an answer of {7} for
  // QueryRtkMode2 sets `mode` to 7 and leaves `second` alone.
  if (answer.result != 0)
    for (size_t i = 0; i < outputs.size() && i < answer.outputs.size(); ++i)
      std::visit(Assign{answer.outputs[i]}, outputs[i]);
  return answer.result;
}

// Run is called for the log and the hook; its result is dropped in favour of the stored type. The
// lock is taken after Run returns, because Run locks the same mutex.
int FakeReceiver::GetDeviceType() {
  Run("GetDeviceType", {}, {});
  std::lock_guard lock(mutex_);
  return deviceType_;
}

// The new type is stored after Run, so a hook on this operation still sees the old one. The result
// is 1 whatever the script holds.
int FakeReceiver::SetDeviceType(int type) {
  Run("SetDeviceType", {type}, {});
  std::lock_guard lock(mutex_);
  deviceType_ = type;
  return 1;
}

// In these forwarders the first list holds the inputs, which are logged, and the second the
// out-pointers, which do not show in the text. Text copies the string, so the log does not depend
// on the caller's buffer.
int FakeReceiver::Open(const wchar_t* portName) { return Run("Open", {Text(portName)}, {}); }
int FakeReceiver::Close() { return Run("Close", {}, {}); }
int FakeReceiver::WaitForPositionUpdate() { return Run("WaitForPositionUpdate", {}, {}); }
int FakeReceiver::GetPosition(PositionRecord* out) { return Run("GetPosition", {}, {out}); }
int FakeReceiver::GetSatellites(SatelliteTable* out) { return Run("GetSatellites", {}, {out}); }
int FakeReceiver::QueryStationId(std::wstring* id) { return Run("QueryStationId", {}, {id}); }
int FakeReceiver::SetStationId(const wchar_t* id) { return Run("SetStationId", {Text(id)}, {}); }
// The order of the output list is the order in which a script gives its values: {47.5, 8.25,
// 400.0} sets latitude, longitude and height.
int FakeReceiver::QueryBasePosition(double* latitude, double* longitude, double* height) {
  return Run("QueryBasePosition", {}, {latitude, longitude, height});
}
// The logged text rounds each coordinate to six digits; a test that needs them exactly reads the
// doubles from CallsOf.
int FakeReceiver::SetBasePosition(double latitude, double longitude, double height) {
  return Run("SetBasePosition", {latitude, longitude, height}, {});
}
int FakeReceiver::GetBaselineLength(float* metres) { return Run("GetBaselineLength", {}, {metres}); }
// The braces make a list of one value, not a vector of `where` elements, because list
// initialisation prefers the initializer_list constructor.
int FakeReceiver::SetRawDataStorage(int where) { return Run("SetRawDataStorage", {where}, {}); }
int FakeReceiver::QueryRawDataStorage(int* where) { return Run("QueryRawDataStorage", {}, {where}); }
// The value stays a bool in the variant, so the text reads SetRawRecording(true) and not 1.
int FakeReceiver::SetRawRecording(bool on) { return Run("SetRawRecording", {on}, {}); }
int FakeReceiver::QueryCurrentRawFile(std::wstring* name) { return Run("QueryCurrentRawFile", {}, {name}); }
int FakeReceiver::GetCurrentRawFile(std::wstring* name) { return Run("GetCurrentRawFile", {}, {name}); }
int FakeReceiver::IsRawRecording() { return Run("IsRawRecording", {}, {}); }
int FakeReceiver::HasRecordingStopped() { return Run("HasRecordingStopped", {}, {}); }
int FakeReceiver::ClearRecordingStopped() { return Run("ClearRecordingStopped", {}, {}); }
int FakeReceiver::SetRawDataInterval(double seconds) { return Run("SetRawDataInterval", {seconds}, {}); }
int FakeReceiver::QueryRawDataInterval(double* seconds) { return Run("QueryRawDataInterval", {}, {seconds}); }
int FakeReceiver::QueryDebugRecording() { return Run("QueryDebugRecording", {}, {}); }
int FakeReceiver::SetDebugRecording(bool on) { return Run("SetDebugRecording", {on}, {}); }
int FakeReceiver::ResetObservationInfo() { return Run("ResetObservationInfo", {}, {}); }
int FakeReceiver::EnableObservationInfoOutput(bool on) {
  return Run("EnableObservationInfoOutput", {on}, {});
}
// The outputs differ in type: {0.5, 3} stores 0.5f in `value` and 3 in `count`.
int FakeReceiver::GetObservationInfo(float* value, int* count) {
  return Run("GetObservationInfo", {}, {value, count});
}
int FakeReceiver::SetPortMode(int port, int mode) { return Run("SetPortMode", {port, mode}, {}); }
int FakeReceiver::SetPortBaudRate(int port, int baudCode, int flow) {
  return Run("SetPortBaudRate", {port, baudCode, flow}, {});
}
// `port` is logged but plays no part in choosing the answer. With two answers queued, the first
// call gets the first one, whichever port it asks about.
int FakeReceiver::QueryPortBaudRate(int port, int* baudCode) {
  return Run("QueryPortBaudRate", {port}, {baudCode});
}
int FakeReceiver::QueryCurrentPort(int* port, int* baudCode) {
  return Run("QueryCurrentPort", {}, {port, baudCode});
}
int FakeReceiver::SetBaseDataFormat2(int port1, int format1, int port2, int format2) {
  return Run("SetBaseDataFormat2", {port1, format1, port2, format2}, {});
}
int FakeReceiver::SetBaseDataFormat(int port, int format) {
  return Run("SetBaseDataFormat", {port, format}, {});
}
// Port and format alternate, so a script lists {port1, format1, port2, format2}, the same order
// the setter logs.
int FakeReceiver::QueryBaseDataFormat2(int* port1, int* format1, int* port2, int* format2) {
  return Run("QueryBaseDataFormat2", {}, {port1, format1, port2, format2});
}
int FakeReceiver::QueryBaseDataFormat(int* port, int* format) {
  return Run("QueryBaseDataFormat", {}, {port, format});
}
// The float is held as a double in the log: 0.5f shows as 0.5 and 5.0f as 5.
int FakeReceiver::SetNmeaMessage(int port, int message, bool on, float interval) {
  return Run("SetNmeaMessage", {port, message, on, interval}, {});
}
int FakeReceiver::PowerOff() { return Run("PowerOff", {}, {}); }
int FakeReceiver::SetSbas(bool on) { return Run("SetSbas", {on}, {}); }
int FakeReceiver::QuerySbas(bool* on) { return Run("QuerySbas", {}, {on}); }
int FakeReceiver::SetGlonass(bool on) { return Run("SetGlonass", {on}, {}); }
int FakeReceiver::QueryGlonass(bool* on) { return Run("QueryGlonass", {}, {on}); }
int FakeReceiver::QueryGnssConfig(int* config) { return Run("QueryGnssConfig", {}, {config}); }
int FakeReceiver::SetGnssConfig(int config) { return Run("SetGnssConfig", {config}, {}); }
int FakeReceiver::QueryElevationMask(int* degrees) { return Run("QueryElevationMask", {}, {degrees}); }
int FakeReceiver::SetElevationMask(int degrees) { return Run("SetElevationMask", {degrees}, {}); }
int FakeReceiver::QueryDebugRecordingState(DebugRecordingRecord* out) {
  return Run("QueryDebugRecordingState", {}, {out});
}
int FakeReceiver::GetTimeToFix() { return Run("GetTimeToFix", {}, {}); }
int FakeReceiver::EnableTimeToFixOutput() { return Run("EnableTimeToFixOutput", {}, {}); }
int FakeReceiver::QueryVersion(std::wstring* gnssFirmware, std::wstring* systemFirmware,
                               std::wstring* receiverVersion) {
  return Run("QueryVersion", {}, {gnssFirmware, systemFirmware, receiverVersion});
}
int FakeReceiver::QueryBluetooth(std::wstring* port) { return Run("QueryBluetooth", {}, {port}); }
int FakeReceiver::SetBluetoothPort(const wchar_t* port) { return Run("SetBluetoothPort", {Text(port)}, {}); }
int FakeReceiver::ResetRtk() { return Run("ResetRtk", {}, {}); }
int FakeReceiver::SetKnownPoint(double latitude, double longitude, double height, int reference) {
  return Run("SetKnownPoint", {latitude, longitude, height, reference}, {});
}
int FakeReceiver::SetBaselineLength(double metres) { return Run("SetBaselineLength", {metres}, {}); }
int FakeReceiver::SetBaselineMode(bool on) { return Run("SetBaselineMode", {on}, {}); }
int FakeReceiver::SetDynamics(int dynamics) { return Run("SetDynamics", {dynamics}, {}); }
// Logs for example StartOccupation(1, "P1", "corner"), with the quotes as part of the text to
// compare.
int FakeReceiver::StartOccupation(int type, const wchar_t* name, const wchar_t* description) {
  return Run("StartOccupation", {type, Text(name), Text(description)}, {});
}
int FakeReceiver::EndOccupation(int type, const wchar_t* name, const wchar_t* description) {
  return Run("EndOccupation", {type, Text(name), Text(description)}, {});
}
int FakeReceiver::SetRtcmType(int type, int interval) { return Run("SetRtcmType", {type, interval}, {}); }
int FakeReceiver::SetRnxType(int a, int b, int c) { return Run("SetRnxType", {a, b, c}, {}); }
int FakeReceiver::SetCmrType(int type, int interval) { return Run("SetCmrType", {type, interval}, {}); }
int FakeReceiver::SetBaseOutputMessages(int preset) { return Run("SetBaseOutputMessages", {preset}, {}); }
int FakeReceiver::GetA2DValid() { return Run("GetA2DValid", {}, {}); }
int FakeReceiver::GetA2DFlag1() { return Run("GetA2DFlag1", {}, {}); }
int FakeReceiver::GetA2DFlag2() { return Run("GetA2DFlag2", {}, {}); }
int FakeReceiver::EnableA2DOutput() { return Run("EnableA2DOutput", {}, {}); }
int FakeReceiver::QueryAntennaHeight(double* height, int* mode) {
  return Run("QueryAntennaHeight", {}, {height, mode});
}
int FakeReceiver::SetAntennaOffsets(double a, double b, double c) {
  return Run("SetAntennaOffsets", {a, b, c}, {});
}
int FakeReceiver::SetAntennaHeight(double height, int mode) {
  return Run("SetAntennaHeight", {height, mode}, {});
}
int FakeReceiver::QueryAntennaReduction(int* mode) { return Run("QueryAntennaReduction", {}, {mode}); }
int FakeReceiver::SetAntennaReduction(int mode) { return Run("SetAntennaReduction", {mode}, {}); }
int FakeReceiver::SetOwnAntenna(const wchar_t* model) { return Run("SetOwnAntenna", {Text(model)}, {}); }
int FakeReceiver::QueryOwnAntenna(std::wstring* model) { return Run("QueryOwnAntenna", {}, {model}); }
int FakeReceiver::SetOutputAntenna(bool on) { return Run("SetOutputAntenna", {on}, {}); }
int FakeReceiver::ResetReceiver() { return Run("ResetReceiver", {}, {}); }
int FakeReceiver::InitializeReceiver(int mode) { return Run("InitializeReceiver", {mode}, {}); }
int FakeReceiver::EnableDefaultNmeaOutput(int port) { return Run("EnableDefaultNmeaOutput", {port}, {}); }
int FakeReceiver::RadioOn() { return Run("RadioOn", {}, {}); }
int FakeReceiver::RadioOff() { return Run("RadioOff", {}, {}); }
int FakeReceiver::EnableModemAutoDial() { return Run("EnableModemAutoDial", {}, {}); }
int FakeReceiver::DisableModemAutoDial() { return Run("DisableModemAutoDial", {}, {}); }
int FakeReceiver::InitializeModem() { return Run("InitializeModem", {}, {}); }
int FakeReceiver::ModemOn() { return Run("ModemOn", {}, {}); }
int FakeReceiver::ModemOff() { return Run("ModemOff", {}, {}); }
int FakeReceiver::SetModemCsdProtocol() { return Run("SetModemCsdProtocol", {}, {}); }
int FakeReceiver::SetModemIpProtocol(int ipType) { return Run("SetModemIpProtocol", {ipType}, {}); }
int FakeReceiver::QueryRtkMode2(int* mode, int* second) { return Run("QueryRtkMode2", {}, {mode, second}); }
int FakeReceiver::QueryRtkMode(int* mode) { return Run("QueryRtkMode", {}, {mode}); }
int FakeReceiver::SetRtkModeWithParam(int mode, int param) {
  return Run("SetRtkModeWithParam", {mode, param}, {});
}
int FakeReceiver::SetRtkMode(int mode) { return Run("SetRtkMode", {mode}, {}); }
int FakeReceiver::QueryRadioType(int port, int* type) { return Run("QueryRadioType", {port}, {type}); }
int FakeReceiver::SetRadioType(int port, int type) { return Run("SetRadioType", {port, type}, {}); }
int FakeReceiver::SetRadioTypeUnknown() { return Run("SetRadioTypeUnknown", {}, {}); }
int FakeReceiver::QueryRadioChannels(int port, int* channels) {
  return Run("QueryRadioChannels", {port}, {channels});
}
// `power` sits between `type` and `speed` here but has no place in SetRadioParameters, so a
// scripted answer and a logged setter call do not line up. {1, 2, 3} sets type 1, power 2 and
// speed 3, and leaves the other four outputs alone.
int FakeReceiver::QueryRadioParameters(int port, int* type, int* power, int* speed, int* channel,
                                       int* sensitivity, int* protocol, int* mode) {
  return Run("QueryRadioParameters", {port}, {type, power, speed, channel, sensitivity, protocol, mode});
}
int FakeReceiver::SetRadioParameters(int port, int type, int speed, int channel, int sensitivity,
                                     int protocol, int mode) {
  return Run("SetRadioParameters", {port, type, speed, channel, sensitivity, protocol, mode}, {});
}
int FakeReceiver::QueryDirectIp2(std::wstring* address, int* port, std::wstring* login,
                                 std::wstring* password) {
  return Run("QueryDirectIp2", {}, {address, port, login, password});
}
int FakeReceiver::QueryDirectIp(std::wstring* address, int* port) {
  return Run("QueryDirectIp", {}, {address, port});
}
int FakeReceiver::SetDirectIpWithLogin(const wchar_t* address, int port, const wchar_t* login,
                                       const wchar_t* password) {
  return Run("SetDirectIpWithLogin", {Text(address), port, Text(login), Text(password)}, {});
}
int FakeReceiver::SetDirectIp(const wchar_t* address, int port) {
  return Run("SetDirectIp", {Text(address), port}, {});
}
int FakeReceiver::DirectIpOff() { return Run("DirectIpOff", {}, {}); }
int FakeReceiver::QueryModemState(int* state) { return Run("QueryModemState", {}, {state}); }
int FakeReceiver::QueryModemIsGprs(bool* gprs) { return Run("QueryModemIsGprs", {}, {gprs}); }
// `gprs` comes first, against the order in the name. A swapped answer is converted without
// complaint: {3, true} gives gprs true and state 1.
int FakeReceiver::QueryModemStateAndProtocol(bool* gprs, int* state) {
  return Run("QueryModemStateAndProtocol", {}, {gprs, state});
}
int FakeReceiver::QueryGsmParameters(std::wstring* pin, std::wstring* phone) {
  return Run("QueryGsmParameters", {}, {pin, phone});
}
int FakeReceiver::SetGsmParameters(const wchar_t* pin, const wchar_t* phone) {
  return Run("SetGsmParameters", {Text(pin), Text(phone)}, {});
}
int FakeReceiver::QueryGprsParameters(std::wstring* pin, std::wstring* apn, std::wstring* login,
                                      std::wstring* password) {
  return Run("QueryGprsParameters", {}, {pin, apn, login, password});
}
int FakeReceiver::SetGprsParameters(const wchar_t* pin, const wchar_t* apn, const wchar_t* login,
                                    const wchar_t* password) {
  return Run("SetGprsParameters", {Text(pin), Text(apn), Text(login), Text(password)}, {});
}
// The script key is QueryNtrip, while the matching setter is logged as SetNtripParameters and has
// `type` as a fifth argument.
int FakeReceiver::QueryNtrip(std::wstring* address, int* port, std::wstring* login, std::wstring* password) {
  return Run("QueryNtrip", {}, {address, port, login, password});
}
int FakeReceiver::SetNtripParameters(const wchar_t* address, int port, const wchar_t* login,
                                     const wchar_t* password, int type) {
  return Run("SetNtripParameters", {Text(address), port, Text(login), Text(password), type}, {});
}
// The scripted value is a vector of StationRecord, not a StationList; Assign refills the caller's
// list from it.
int FakeReceiver::LoadSourceTable(StationList* out) { return Run("LoadSourceTable", {}, {out}); }
int FakeReceiver::QueryMountPoint(std::wstring* mountPoint) {
  return Run("QueryMountPoint", {}, {mountPoint});
}
int FakeReceiver::ConnectMountPoint(const wchar_t* mountPoint) {
  return Run("ConnectMountPoint", {Text(mountPoint)}, {});
}
int FakeReceiver::DisconnectMountPoint() { return Run("DisconnectMountPoint", {}, {}); }
int FakeReceiver::QueryNmeaOutput(int port, NmeaOutputTable* out) {
  return Run("QueryNmeaOutput", {port}, {out});
}
int FakeReceiver::SetRoverMode() { return Run("SetRoverMode", {}, {}); }
int FakeReceiver::IsBoardReceiver() { return Run("IsBoardReceiver", {}, {}); }
// A non-zero scripted result reads as true; with no script the answer is false.
bool FakeReceiver::SourceTableWasTooLong() { return Run("SourceTableWasTooLong", {}, {}) != 0; }
bool FakeReceiver::LastCommandUnanswered() { return Run("LastCommandUnanswered", {}, {}) != 0; }
int FakeReceiver::SetPositionOutput(bool on, int port) { return Run("SetPositionOutput", {on, port}, {}); }
// Gives 1 when unscripted, from the default in Run that also covers IsReaderRunning.
int FakeReceiver::GetOutputRate() { return Run("GetOutputRate", {}, {}); }
int FakeReceiver::SetOutputRate(int hz) { return Run("SetOutputRate", {hz}, {}); }
int FakeReceiver::IsReaderRunning() { return Run("IsReaderRunning", {}, {}); }
int FakeReceiver::SetSilenceOnClose(bool on) { return Run("SetSilenceOnClose", {on}, {}); }
int FakeReceiver::Reopen() { return Run("Reopen", {}, {}); }
// The scripted result is passed on unchanged, and 0 is the answer without a script.
int FakeReceiver::GetLinkFailure() { return Run("GetLinkFailure", {}, {}); }

}  // namespace ui::testing
