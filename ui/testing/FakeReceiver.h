/*
 * Declares a scriptable receiver whose overrides share one private entry point, Run. FakeValue is
 * the type both sides have in common: it holds logged arguments as well as scripted outputs, while
 * Output holds the typed pointers those values are written through. The script members fill maps
 * keyed by operation name, calls append to a log, and the inspection members return copies of that
 * log. A test can change the script or read the log while the page is running, because mutex_
 * guards them.
 */
#pragma once
// A CGnssReceiver for page tests: it records every operation called, with its arguments,
// and answers from a script.
//
//   FakeReceiver fake;                          // device type 2, every operation fails (0)
//   fake.Answer("QueryGnssConfig", 1, {2});     // the next call succeeds with *config = 2
//   fake.AnswerAlways("QuerySbas", 1, {true});  // every call after the queued answers
//   fake.Answer("QueryNtrip", 1, {std::wstring(L"caster.example"), 2101, std::wstring(L"user"),
//   std::wstring()});
//   ... run the page ...
//   EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"QueryGnssConfig()", "SetSbas(true)"}));
//
// An answer gives the result and the values of the out-parameters in their order; the
// outputs are written only when the result is non-zero (a failed query leaves them as
// they were). An operation without a scripted answer answers as the base class does
// (0; GetOutputRate 1). GetDeviceType answers the device type given to the constructor
// or to SetDeviceType. All members may be used from any thread.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "receiver/GnssReceiver.h"
#include "receiver/StationList.h"

namespace ui::testing {

using FakeValue = std::variant<int, double, bool, std::wstring, PositionRecord, SatelliteTable,
                               NmeaOutputTable, DebugRecordingRecord, std::vector<StationRecord>>;

// One logged call, built by Run before the hook and the answer take effect, so it says nothing
// about the result.
struct FakeCall {
  std::string operation;
  // The inputs in parameter order, without the out-parameters. Doubles keep their full precision
  // here, unlike in `text`, and a float parameter is held as a double.
  std::vector<FakeValue> arguments;
  // Built from the two fields above through FakeValueText; Calls() returns this field.
  std::string text;  // "SetNmeaMessage(4, 2, true, 5)"
};

// To add an operation, override it and call Run with its own name as the key. A new out-parameter
// type also needs an alternative in Output and a matching operator in Assign, since std::visit has
// to compile for every alternative.
class FakeReceiver : public CGnssReceiver {
 public:
  // Sets the type without logging a call; `explicit` keeps a plain int from turning into a
  // receiver.
  explicit FakeReceiver(int deviceType = 2) : deviceType_(deviceType) {}

  // --- The script ---
  void Answer(const std::string& operation, int result, std::vector<FakeValue> outputs = {});
  // A standing answer is not used up: it serves each call that finds the queue empty, until
  // another one replaces it.
  void AnswerAlways(const std::string& operation, int result, std::vector<FakeValue> outputs = {});
  // Queues a single failure. After AnswerAlways("QuerySbas", 1, {true}) and Fail("QuerySbas"), the
  // next call returns 0 and the one after it 1 again.
  void Fail(const std::string& operation) { Answer(operation, 0); }
  // Runs before the operation answers (on the calling thread): a delay, a latch, a check.
  void OnCall(const std::string& operation, std::function<void()> hook);
  // Shorthands for the records.
  void SetPosition(const PositionRecord& position) { AnswerAlways("GetPosition", 1, {position}); }
  // The operation's result becomes the number of satellites stored, not a plain 1.
  void SetSatellites(const std::vector<SatelliteRecord>& satellites);
  // `result` is independent of the list: with 0 the stations are not written.
  // SourceTableWasTooLong has a script entry of its own that this does not touch.
  void SetStations(const std::vector<StationRecord>& stations, int result = 1) {
    AnswerAlways("LoadSourceTable", result, {stations});
  }

  // --- What was called ---
  std::vector<std::string> Calls() const;  // texts, in call order
  // Returns copies with their arguments, for checks the text is too coarse for, such as exact
  // coordinates or the contents of a record.
  std::vector<FakeCall> CallsOf(const std::string& operation) const;
  // Counts calls since the last ClearCalls, including those that failed.
  int Count(const std::string& operation) const;
  // Lets a test drop the calls made while a page opens and check just those that follow.
  void ClearCalls();

  // --- CGnssReceiver ---
  int GetDeviceType() override;
  // Logged like the other operations, so a test that sets the type this way finds the call in
  // Calls().
  int SetDeviceType(int type) override;
  int Open(const wchar_t* portName) override;
  int Close() override;
  int WaitForPositionUpdate() override;
  int GetPosition(PositionRecord* out) override;
  int GetSatellites(SatelliteTable* out) override;
  int QueryStationId(std::wstring* id) override;
  int SetStationId(const wchar_t* id) override;
  int QueryBasePosition(double* latitude, double* longitude, double* height) override;
  int SetBasePosition(double latitude, double longitude, double height) override;
  int GetBaselineLength(float* metres) override;
  int SetRawDataStorage(int where) override;
  int QueryRawDataStorage(int* where) override;
  int SetRawRecording(bool on) override;
  int QueryCurrentRawFile(std::wstring* name) override;
  int GetCurrentRawFile(std::wstring* name) override;
  int IsRawRecording() override;
  int HasRecordingStopped() override;
  int ClearRecordingStopped() override;
  int SetRawDataInterval(double seconds) override;
  int QueryRawDataInterval(double* seconds) override;
  int QueryDebugRecording() override;
  int SetDebugRecording(bool on) override;
  int ResetObservationInfo() override;
  int EnableObservationInfoOutput(bool on) override;
  int GetObservationInfo(float* value, int* count) override;
  int SetPortMode(int port, int mode) override;
  int SetPortBaudRate(int port, int baudCode, int flow) override;
  int QueryPortBaudRate(int port, int* baudCode) override;
  int QueryCurrentPort(int* port, int* baudCode) override;
  int SetBaseDataFormat2(int port1, int format1, int port2, int format2) override;
  int SetBaseDataFormat(int port, int format) override;
  int QueryBaseDataFormat2(int* port1, int* format1, int* port2, int* format2) override;
  int QueryBaseDataFormat(int* port, int* format) override;
  int SetNmeaMessage(int port, int message, bool on, float interval) override;
  int PowerOff() override;
  int SetSbas(bool on) override;
  int QuerySbas(bool* on) override;
  int SetGlonass(bool on) override;
  int QueryGlonass(bool* on) override;
  int QueryGnssConfig(int* config) override;
  int SetGnssConfig(int config) override;
  int QueryElevationMask(int* degrees) override;
  int SetElevationMask(int degrees) override;
  int QueryDebugRecordingState(DebugRecordingRecord* out) override;
  int GetTimeToFix() override;
  int EnableTimeToFixOutput() override;
  int QueryVersion(std::wstring* gnssFirmware, std::wstring* systemFirmware,
                   std::wstring* receiverVersion) override;
  int QueryBluetooth(std::wstring* port) override;
  int SetBluetoothPort(const wchar_t* port) override;
  int ResetRtk() override;
  int SetKnownPoint(double latitude, double longitude, double height, int reference) override;
  int SetBaselineLength(double metres) override;
  int SetBaselineMode(bool on) override;
  int SetDynamics(int dynamics) override;
  int StartOccupation(int type, const wchar_t* name, const wchar_t* description) override;
  int EndOccupation(int type, const wchar_t* name, const wchar_t* description) override;
  int SetRtcmType(int type, int interval) override;
  int SetRnxType(int a, int b, int c) override;
  int SetCmrType(int type, int interval) override;
  int SetBaseOutputMessages(int preset) override;
  int GetA2DValid() override;
  int GetA2DFlag1() override;
  int GetA2DFlag2() override;
  int EnableA2DOutput() override;
  int QueryAntennaHeight(double* height, int* mode) override;
  int SetAntennaOffsets(double a, double b, double c) override;
  int SetAntennaHeight(double height, int mode) override;
  int QueryAntennaReduction(int* mode) override;
  int SetAntennaReduction(int mode) override;
  int SetOwnAntenna(const wchar_t* model) override;
  int QueryOwnAntenna(std::wstring* model) override;
  int SetOutputAntenna(bool on) override;
  int ResetReceiver() override;
  int InitializeReceiver(int mode) override;
  int EnableDefaultNmeaOutput(int port) override;
  int RadioOn() override;
  int RadioOff() override;
  int EnableModemAutoDial() override;
  int DisableModemAutoDial() override;
  int InitializeModem() override;
  int ModemOn() override;
  int ModemOff() override;
  int SetModemCsdProtocol() override;
  int SetModemIpProtocol(int ipType) override;
  int QueryRtkMode2(int* mode, int* second) override;
  int QueryRtkMode(int* mode) override;
  int SetRtkModeWithParam(int mode, int param) override;
  int SetRtkMode(int mode) override;
  int QueryRadioType(int port, int* type) override;
  int SetRadioType(int port, int type) override;
  int SetRadioTypeUnknown() override;
  int QueryRadioChannels(int port, int* channels) override;
  int QueryRadioParameters(int port, int* type, int* power, int* speed, int* channel, int* sensitivity,
                           int* protocol, int* mode) override;
  int SetRadioParameters(int port, int type, int speed, int channel, int sensitivity, int protocol,
                         int mode) override;
  int QueryDirectIp2(std::wstring* address, int* port, std::wstring* login, std::wstring* password) override;
  int QueryDirectIp(std::wstring* address, int* port) override;
  int SetDirectIpWithLogin(const wchar_t* address, int port, const wchar_t* login,
                           const wchar_t* password) override;
  int SetDirectIp(const wchar_t* address, int port) override;
  int DirectIpOff() override;
  int QueryModemState(int* state) override;
  int QueryModemIsGprs(bool* gprs) override;
  int QueryModemStateAndProtocol(bool* gprs, int* state) override;
  int QueryGsmParameters(std::wstring* pin, std::wstring* phone) override;
  int SetGsmParameters(const wchar_t* pin, const wchar_t* phone) override;
  int QueryGprsParameters(std::wstring* pin, std::wstring* apn, std::wstring* login,
                          std::wstring* password) override;
  int SetGprsParameters(const wchar_t* pin, const wchar_t* apn, const wchar_t* login,
                        const wchar_t* password) override;
  int QueryNtrip(std::wstring* address, int* port, std::wstring* login, std::wstring* password) override;
  int SetNtripParameters(const wchar_t* address, int port, const wchar_t* login, const wchar_t* password,
                         int type) override;
  int LoadSourceTable(StationList* out) override;
  int QueryMountPoint(std::wstring* mountPoint) override;
  int ConnectMountPoint(const wchar_t* mountPoint) override;
  int DisconnectMountPoint() override;
  int QueryNmeaOutput(int port, NmeaOutputTable* out) override;
  int SetRoverMode() override;
  int IsBoardReceiver() override;
  // The answer is scripted as the result, not as an output: AnswerAlways("SourceTableWasTooLong",
  // 1) makes it true.
  bool SourceTableWasTooLong() override;
  bool LastCommandUnanswered() override;
  int SetPositionOutput(bool on, int port) override;
  int GetOutputRate() override;
  int SetOutputRate(int hz) override;
  int IsReaderRunning() override;
  int Reopen() override;
  int GetLinkFailure() override;  // the result is the receiver::LinkFailure
  int SetSilenceOnClose(bool on) override;

 private:
  using Output = std::variant<int*, double*, float*, bool*, std::wstring*, PositionRecord*, SatelliteTable*,
                              NmeaOutputTable*, DebugRecordingRecord*, StationList*>;
  // What one call gets back; used for queued and for standing answers alike.
  struct Scripted {
    // With 0, Run ignores `outputs`.
    int result = 0;
    // Matched to the out-parameters by position; a shorter list leaves the remaining ones
    // unwritten.
    std::vector<FakeValue> outputs;
  };
  // Turns a C string into an owned value for the log. Null is replaced before the string is built,
  // because constructing a std::wstring from a null pointer is undefined.
  static FakeValue Text(const wchar_t* text) { return std::wstring(text ? text : L""); }
  // Has to be called without mutex_ held, since it locks it. `operation` is both the name in the
  // log and the key into the three maps.
  int Run(const std::string& operation, std::vector<FakeValue> arguments, std::vector<Output> outputs);

  // Guards the members below; mutable because the const members Calls and CallsOf lock it too.
  mutable std::mutex mutex_;
  // Kept apart from the scripted answers, which do not change it.
  int deviceType_;
  // In the order in which calls took the lock; grows until ClearCalls.
  std::vector<FakeCall> calls_;
  // The front of each vector is the next answer. An entry can be empty once its answers are used.
  std::map<std::string, std::vector<Scripted>> queued_;
  // Consulted when the operation has no queued answer left.
  std::map<std::string, Scripted> always_;
  // Run copies a hook out before calling it, so replacing an entry does not disturb a hook that is
  // already running.
  std::map<std::string, std::function<void()>> hooks_;
};

// The text form of a value as calls show it: 5, 0.5, true, "text", {record}.
std::string FakeValueText(const FakeValue& value);

}  // namespace ui::testing
