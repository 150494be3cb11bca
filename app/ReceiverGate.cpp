/*
 * Passes each operation of the receiver interface to the wrapped receiver, and refuses it while a
 * reopen has the receiver to itself. Nearly every method wraps its call in a lambda and hands it
 * to Pass, which runs it at once on the caller's own thread if the mutex is free and otherwise
 * returns a refusal value without reaching the receiver. That value is 0, except for GetOutputRate
 * and LastCommandUnanswered, where it is 1. GetDeviceType, Capabilities and LineRate do not use
 * Pass: the first takes no lock, the other two try the mutex themselves. A refused call is not
 * queued or repeated, so the caller has to act on the result.
 */
#include "app/ReceiverGate.h"

namespace app {

// The lambdas may capture by reference because Pass runs them before it returns and stores them
// nowhere: portName, and the parameters of the methods below, are still alive then. If Pass ever
// deferred a call, these captures would refer to variables that are gone.
int ReceiverGate::Open(const wchar_t* portName) {
  return Pass([&] { return receiver_.Open(portName); });
}
// During a reopen this returns 0 and closes nothing, and the port may well be open once the job
// has ended. A caller that must have it closed has to ask again after the lock is released.
int ReceiverGate::Close() {
  return Pass([&] { return receiver_.Close(); });
}
// The mutex stays taken until the receiver returns from its wait. A Hold asked for meanwhile
// blocks for that long, and a call from another thread, such as WriteCorrections, is refused
// rather than made to wait.
int ReceiverGate::WaitForPositionUpdate() {
  return Pass([&] { return receiver_.WaitForPositionUpdate(); });
}
// On a refusal the lambda does not run, so *out keeps whatever the caller had in it: the previous
// record, or garbage if it was never initialised. Test the result before reading it. The same goes
// for the output pointers of the other Get and Query methods here.
int ReceiverGate::GetPosition(PositionRecord* out) {
  return Pass([&] { return receiver_.GetPosition(out); });
}
int ReceiverGate::GetSatellites(SatelliteTable* out) {
  return Pass([&] { return receiver_.GetSatellites(out); });
}
int ReceiverGate::QueryStationId(std::wstring* id) {
  return Pass([&] { return receiver_.QueryStationId(id); });
}
// A setting refused during a reopen is lost: the gate keeps no copy and does not send it when the
// lock is released. The 0 returned is the only sign of it, so the caller must keep the value and
// set it again. This holds for the other setters too.
int ReceiverGate::SetStationId(const wchar_t* id) {
  return Pass([&] { return receiver_.SetStationId(id); });
}
int ReceiverGate::QueryBasePosition(double* latitude, double* longitude, double* height) {
  return Pass([&] { return receiver_.QueryBasePosition(latitude, longitude, height); });
}
int ReceiverGate::SetBasePosition(double latitude, double longitude, double height) {
  return Pass([&] { return receiver_.SetBasePosition(latitude, longitude, height); });
}
int ReceiverGate::GetBaselineLength(float* metres) {
  return Pass([&] { return receiver_.GetBaselineLength(metres); });
}
int ReceiverGate::SetRawDataStorage(int where) {
  return Pass([&] { return receiver_.SetRawDataStorage(where); });
}
int ReceiverGate::QueryRawDataStorage(int* where) {
  return Pass([&] { return receiver_.QueryRawDataStorage(where); });
}
int ReceiverGate::SetRawRecording(bool on) {
  return Pass([&] { return receiver_.SetRawRecording(on); });
}
int ReceiverGate::QueryCurrentRawFile(std::wstring* name) {
  return Pass([&] { return receiver_.QueryCurrentRawFile(name); });
}
int ReceiverGate::GetCurrentRawFile(std::wstring* name) {
  return Pass([&] { return receiver_.GetCurrentRawFile(name); });
}
// A 0 can come from the gate as well as from the receiver, so on its own it does not prove that
// the receiver was asked. Don't start or stop anything on the strength of a single 0 here.
int ReceiverGate::IsRawRecording() {
  return Pass([&] { return receiver_.IsRawRecording(); });
}
int ReceiverGate::HasRecordingStopped() {
  return Pass([&] { return receiver_.HasRecordingStopped(); });
}
// HasRecordingStopped and this call take the mutex one after the other, not together, so a reopen
// can begin between them: the question is answered and the clearing is refused. Check this result
// as well before treating the notice as dealt with.
int ReceiverGate::ClearRecordingStopped() {
  return Pass([&] { return receiver_.ClearRecordingStopped(); });
}
int ReceiverGate::SetRawDataInterval(double seconds) {
  return Pass([&] { return receiver_.SetRawDataInterval(seconds); });
}
int ReceiverGate::QueryRawDataInterval(double* seconds) {
  return Pass([&] { return receiver_.QueryRawDataInterval(seconds); });
}
int ReceiverGate::QueryDebugRecording() {
  return Pass([&] { return receiver_.QueryDebugRecording(); });
}
int ReceiverGate::SetDebugRecording(bool on) {
  return Pass([&] { return receiver_.SetDebugRecording(on); });
}
int ReceiverGate::ResetObservationInfo() {
  return Pass([&] { return receiver_.ResetObservationInfo(); });
}
int ReceiverGate::EnableObservationInfoOutput(bool on) {
  return Pass([&] { return receiver_.EnableObservationInfoOutput(on); });
}
int ReceiverGate::GetObservationInfo(float* value, int* count) {
  return Pass([&] { return receiver_.GetObservationInfo(value, count); });
}
int ReceiverGate::SetPortMode(int port, int mode) {
  return Pass([&] { return receiver_.SetPortMode(port, mode); });
}
int ReceiverGate::SetPortBaudRate(int port, int baudCode, int flow) {
  return Pass([&] { return receiver_.SetPortBaudRate(port, baudCode, flow); });
}
int ReceiverGate::QueryPortBaudRate(int port, int* baudCode) {
  return Pass([&] { return receiver_.QueryPortBaudRate(port, baudCode); });
}
int ReceiverGate::QueryCurrentPort(int* port, int* baudCode) {
  return Pass([&] { return receiver_.QueryCurrentPort(port, baudCode); });
}
int ReceiverGate::SetBaseDataFormat2(int port1, int format1, int port2, int format2) {
  return Pass([&] { return receiver_.SetBaseDataFormat2(port1, format1, port2, format2); });
}
int ReceiverGate::SetBaseDataFormat(int port, int format) {
  return Pass([&] { return receiver_.SetBaseDataFormat(port, format); });
}
// Fills both port and format pairs under one lock, so they come from the same call. The four
// pointers have the same type and the compiler will not notice two of them exchanged: keep the
// order port, format, port, format.
int ReceiverGate::QueryBaseDataFormat2(int* port1, int* format1, int* port2, int* format2) {
  return Pass([&] { return receiver_.QueryBaseDataFormat2(port1, format1, port2, format2); });
}
int ReceiverGate::QueryBaseDataFormat(int* port, int* format) {
  return Pass([&] { return receiver_.QueryBaseDataFormat(port, format); });
}
int ReceiverGate::SetNmeaMessage(int port, int message, bool on, float interval) {
  return Pass([&] { return receiver_.SetNmeaMessage(port, message, on, interval); });
}
int ReceiverGate::PowerOff() {
  return Pass([&] { return receiver_.PowerOff(); });
}
int ReceiverGate::SetSbas(bool on) {
  return Pass([&] { return receiver_.SetSbas(on); });
}
int ReceiverGate::QuerySbas(bool* on) {
  return Pass([&] { return receiver_.QuerySbas(on); });
}
int ReceiverGate::SetGlonass(bool on) {
  return Pass([&] { return receiver_.SetGlonass(on); });
}
int ReceiverGate::QueryGlonass(bool* on) {
  return Pass([&] { return receiver_.QueryGlonass(on); });
}
int ReceiverGate::QueryGnssConfig(int* config) {
  return Pass([&] { return receiver_.QueryGnssConfig(config); });
}
int ReceiverGate::SetGnssConfig(int config) {
  return Pass([&] { return receiver_.SetGnssConfig(config); });
}
int ReceiverGate::QueryElevationMask(int* degrees) {
  return Pass([&] { return receiver_.QueryElevationMask(degrees); });
}
int ReceiverGate::SetElevationMask(int degrees) {
  return Pass([&] { return receiver_.SetElevationMask(degrees); });
}
int ReceiverGate::QueryDebugRecordingState(DebugRecordingRecord* out) {
  return Pass([&] { return receiver_.QueryDebugRecordingState(out); });
}
int ReceiverGate::GetTimeToFix() {
  return Pass([&] { return receiver_.GetTimeToFix(); });
}
int ReceiverGate::EnableTimeToFixOutput() {
  return Pass([&] { return receiver_.EnableTimeToFixOutput(); });
}
int ReceiverGate::QueryVersion(std::wstring* gnssFirmware, std::wstring* systemFirmware,
                               std::wstring* receiverVersion) {
  return Pass([&] { return receiver_.QueryVersion(gnssFirmware, systemFirmware, receiverVersion); });
}
int ReceiverGate::QueryBluetooth(std::wstring* port) {
  return Pass([&] { return receiver_.QueryBluetooth(port); });
}
int ReceiverGate::SetBluetoothPort(const wchar_t* port) {
  return Pass([&] { return receiver_.SetBluetoothPort(port); });
}
int ReceiverGate::ResetRtk() {
  return Pass([&] { return receiver_.ResetRtk(); });
}
int ReceiverGate::SetKnownPoint(double latitude, double longitude, double height, int reference) {
  return Pass([&] { return receiver_.SetKnownPoint(latitude, longitude, height, reference); });
}
int ReceiverGate::SetBaselineLength(double metres) {
  return Pass([&] { return receiver_.SetBaselineLength(metres); });
}
int ReceiverGate::SetBaselineMode(bool on) {
  return Pass([&] { return receiver_.SetBaselineMode(on); });
}
int ReceiverGate::SetDynamics(int dynamics) {
  return Pass([&] { return receiver_.SetDynamics(dynamics); });
}
// The gate remembers nothing of an occupation. StartOccupation and EndOccupation are two
// independent calls, each of which can be refused, so after a 0 from the second the gate will not
// end the occupation by itself. The caller has to repeat the call with the same type and names.
int ReceiverGate::StartOccupation(int type, const wchar_t* name, const wchar_t* description) {
  return Pass([&] { return receiver_.StartOccupation(type, name, description); });
}
int ReceiverGate::EndOccupation(int type, const wchar_t* name, const wchar_t* description) {
  return Pass([&] { return receiver_.EndOccupation(type, name, description); });
}
int ReceiverGate::SetRtcmType(int type, int interval) {
  return Pass([&] { return receiver_.SetRtcmType(type, interval); });
}
int ReceiverGate::SetRnxType(int a, int b, int c) {
  return Pass([&] { return receiver_.SetRnxType(a, b, c); });
}
int ReceiverGate::SetCmrType(int type, int interval) {
  return Pass([&] { return receiver_.SetCmrType(type, interval); });
}
int ReceiverGate::SetBaseOutputMessages(int preset) {
  return Pass([&] { return receiver_.SetBaseOutputMessages(preset); });
}
int ReceiverGate::GetA2DValid() {
  return Pass([&] { return receiver_.GetA2DValid(); });
}
int ReceiverGate::GetA2DFlag1() {
  return Pass([&] { return receiver_.GetA2DFlag1(); });
}
int ReceiverGate::GetA2DFlag2() {
  return Pass([&] { return receiver_.GetA2DFlag2(); });
}
int ReceiverGate::EnableA2DOutput() {
  return Pass([&] { return receiver_.EnableA2DOutput(); });
}
int ReceiverGate::QueryAntennaHeight(double* height, int* mode) {
  return Pass([&] { return receiver_.QueryAntennaHeight(height, mode); });
}
int ReceiverGate::SetAntennaOffsets(double a, double b, double c) {
  return Pass([&] { return receiver_.SetAntennaOffsets(a, b, c); });
}
int ReceiverGate::SetAntennaHeight(double height, int mode) {
  return Pass([&] { return receiver_.SetAntennaHeight(height, mode); });
}
int ReceiverGate::QueryAntennaReduction(int* mode) {
  return Pass([&] { return receiver_.QueryAntennaReduction(mode); });
}
int ReceiverGate::SetAntennaReduction(int mode) {
  return Pass([&] { return receiver_.SetAntennaReduction(mode); });
}
int ReceiverGate::SetOwnAntenna(const wchar_t* model) {
  return Pass([&] { return receiver_.SetOwnAntenna(model); });
}
int ReceiverGate::QueryOwnAntenna(std::wstring* model) {
  return Pass([&] { return receiver_.QueryOwnAntenna(model); });
}
int ReceiverGate::SetOutputAntenna(bool on) {
  return Pass([&] { return receiver_.SetOutputAntenna(on); });
}
int ReceiverGate::ResetReceiver() {
  return Pass([&] { return receiver_.ResetReceiver(); });
}
int ReceiverGate::InitializeReceiver(int mode) {
  return Pass([&] { return receiver_.InitializeReceiver(mode); });
}
int ReceiverGate::EnableDefaultNmeaOutput(int port) {
  return Pass([&] { return receiver_.EnableDefaultNmeaOutput(port); });
}
int ReceiverGate::RadioOn() {
  return Pass([&] { return receiver_.RadioOn(); });
}
int ReceiverGate::RadioOff() {
  return Pass([&] { return receiver_.RadioOff(); });
}
int ReceiverGate::EnableModemAutoDial() {
  return Pass([&] { return receiver_.EnableModemAutoDial(); });
}
int ReceiverGate::DisableModemAutoDial() {
  return Pass([&] { return receiver_.DisableModemAutoDial(); });
}
int ReceiverGate::InitializeModem() {
  return Pass([&] { return receiver_.InitializeModem(); });
}
int ReceiverGate::ModemOn() {
  return Pass([&] { return receiver_.ModemOn(); });
}
int ReceiverGate::ModemOff() {
  return Pass([&] { return receiver_.ModemOff(); });
}
int ReceiverGate::SetModemCsdProtocol() {
  return Pass([&] { return receiver_.SetModemCsdProtocol(); });
}
int ReceiverGate::SetModemIpProtocol(int ipType) {
  return Pass([&] { return receiver_.SetModemIpProtocol(ipType); });
}
int ReceiverGate::QueryRtkMode2(int* mode, int* second) {
  return Pass([&] { return receiver_.QueryRtkMode2(mode, second); });
}
int ReceiverGate::QueryRtkMode(int* mode) {
  return Pass([&] { return receiver_.QueryRtkMode(mode); });
}
int ReceiverGate::SetRtkModeWithParam(int mode, int param) {
  return Pass([&] { return receiver_.SetRtkModeWithParam(mode, param); });
}
int ReceiverGate::SetRtkMode(int mode) {
  return Pass([&] { return receiver_.SetRtkMode(mode); });
}
int ReceiverGate::QueryRadioType(int port, int* type) {
  return Pass([&] { return receiver_.QueryRadioType(port, type); });
}
int ReceiverGate::SetRadioType(int port, int type) {
  return Pass([&] { return receiver_.SetRadioType(port, type); });
}
int ReceiverGate::SetRadioTypeUnknown() {
  return Pass([&] { return receiver_.SetRadioTypeUnknown(); });
}
int ReceiverGate::QueryRadioChannels(int port, int* channels) {
  return Pass([&] { return receiver_.QueryRadioChannels(port, channels); });
}
// Eight int arguments in a row, the first a value and the other seven pointers to be filled. A
// pointer put in the wrong place still compiles and delivers, say, the speed as the channel, so
// compare the order in the lambda with the interface when changing either.
int ReceiverGate::QueryRadioParameters(int port, int* type, int* power, int* speed, int* channel,
                                       int* sensitivity, int* protocol, int* mode) {
  return Pass([&] {
    return receiver_.QueryRadioParameters(port, type, power, speed, channel, sensitivity, protocol, mode);
  });
}
// The order is that of QueryRadioParameters without the power, which is not set here. The third
// argument is therefore the speed, where the query has the power in third place.
int ReceiverGate::SetRadioParameters(int port, int type, int speed, int channel, int sensitivity,
                                     int protocol, int mode) {
  return Pass(
      [&] { return receiver_.SetRadioParameters(port, type, speed, channel, sensitivity, protocol, mode); });
}
int ReceiverGate::QueryDirectIp2(std::wstring* address, int* port, std::wstring* login,
                                 std::wstring* password) {
  return Pass([&] { return receiver_.QueryDirectIp2(address, port, login, password); });
}
int ReceiverGate::QueryDirectIp(std::wstring* address, int* port) {
  return Pass([&] { return receiver_.QueryDirectIp(address, port); });
}
int ReceiverGate::SetDirectIpWithLogin(const wchar_t* address, int port, const wchar_t* login,
                                       const wchar_t* password) {
  return Pass([&] { return receiver_.SetDirectIpWithLogin(address, port, login, password); });
}
int ReceiverGate::SetDirectIp(const wchar_t* address, int port) {
  return Pass([&] { return receiver_.SetDirectIp(address, port); });
}
int ReceiverGate::DirectIpOff() {
  return Pass([&] { return receiver_.DirectIpOff(); });
}
int ReceiverGate::QueryModemState(int* state) {
  return Pass([&] { return receiver_.QueryModemState(state); });
}
int ReceiverGate::QueryModemIsGprs(bool* gprs) {
  return Pass([&] { return receiver_.QueryModemIsGprs(gprs); });
}
// Gets both answers in one turn of the mutex. QueryModemIsGprs followed by QueryModemState could
// be split by a reopen, with the first answered and the second refused.
int ReceiverGate::QueryModemStateAndProtocol(bool* gprs, int* state) {
  return Pass([&] { return receiver_.QueryModemStateAndProtocol(gprs, state); });
}
int ReceiverGate::QueryGsmParameters(std::wstring* pin, std::wstring* phone) {
  return Pass([&] { return receiver_.QueryGsmParameters(pin, phone); });
}
int ReceiverGate::SetGsmParameters(const wchar_t* pin, const wchar_t* phone) {
  return Pass([&] { return receiver_.SetGsmParameters(pin, phone); });
}
int ReceiverGate::QueryGprsParameters(std::wstring* pin, std::wstring* apn, std::wstring* login,
                                      std::wstring* password) {
  return Pass([&] { return receiver_.QueryGprsParameters(pin, apn, login, password); });
}
int ReceiverGate::SetGprsParameters(const wchar_t* pin, const wchar_t* apn, const wchar_t* login,
                                    const wchar_t* password) {
  return Pass([&] { return receiver_.SetGprsParameters(pin, apn, login, password); });
}
int ReceiverGate::QueryNtrip(std::wstring* address, int* port, std::wstring* login, std::wstring* password) {
  return Pass([&] { return receiver_.QueryNtrip(address, port, login, password); });
}
int ReceiverGate::SetNtripParameters(const wchar_t* address, int port, const wchar_t* login,
                                     const wchar_t* password, int type) {
  return Pass([&] { return receiver_.SetNtripParameters(address, port, login, password, type); });
}
int ReceiverGate::LoadSourceTable(StationList* out) {
  return Pass([&] { return receiver_.LoadSourceTable(out); });
}
int ReceiverGate::QueryMountPoint(std::wstring* mountPoint) {
  return Pass([&] { return receiver_.QueryMountPoint(mountPoint); });
}
int ReceiverGate::ConnectMountPoint(const wchar_t* mountPoint) {
  return Pass([&] { return receiver_.ConnectMountPoint(mountPoint); });
}
int ReceiverGate::DisconnectMountPoint() {
  return Pass([&] { return receiver_.DisconnectMountPoint(); });
}
int ReceiverGate::QueryNmeaOutput(int port, NmeaOutputTable* out) {
  return Pass([&] { return receiver_.QueryNmeaOutput(port, out); });
}
int ReceiverGate::SetRoverMode() {
  return Pass([&] { return receiver_.SetRoverMode(); });
}
int ReceiverGate::IsBoardReceiver() {
  return Pass([&] { return receiver_.IsBoardReceiver(); });
}
int ReceiverGate::SetPositionOutput(bool on, int port) {
  return Pass([&] { return receiver_.SetPositionOutput(on, port); });
}
// A refused call answers 1, not the usual 0, so this result cannot show whether the receiver was
// reached: a 1 is either its own rate or the refusal.
int ReceiverGate::GetOutputRate() {
  return Pass([&] { return receiver_.GetOutputRate(); }, 1);
}
int ReceiverGate::SetOutputRate(int hz) {
  return Pass([&] { return receiver_.SetOutputRate(hz); });
}
// Reads 0 for as long as a reopen holds the mutex, whatever the reader is doing. Code that reacts
// to a stopped reader has to allow for this, or it will react to each reopen.
int ReceiverGate::IsReaderRunning() {
  return Pass([&] { return receiver_.IsReaderRunning(); });
}
// Set once at start-up and never by an open: safe to read while one runs.
int ReceiverGate::GetDeviceType() { return receiver_.GetDeviceType(); }
// The setter takes the mutex but GetDeviceType does not, so the mutex does not order the two. What
// makes the unlocked read valid is that the type is set before other threads use the receiver:
// keep this call at start-up.
int ReceiverGate::SetDeviceType(int type) {
  return Pass([&] { return receiver_.SetDeviceType(type); });
}
int ReceiverGate::SetSilenceOnClose(bool on) {
  return Pass([&] { return receiver_.SetSilenceOnClose(on); });
}
// For callers that do not hold the gate. A job that has taken Hold must call Reopen on Receiver()
// instead, because its own lock already occupies the mutex that Pass would try here.
int ReceiverGate::Reopen() {
  return Pass([&] { return receiver_.Reopen(); });
}
// The 0 of a refused call says nothing about the link. To learn the receiver's own answer while a
// reopen is under way, the job that holds the lock has to ask Receiver() directly.
int ReceiverGate::GetLinkFailure() {
  return Pass([&] { return receiver_.GetLinkFailure(); });
}
// A refused call was never sent: it counts as unanswered, so a page stops asking.
bool ReceiverGate::LastCommandUnanswered() {
  // Pass carries only int, so the bool travels as 1 or 0 and is turned back by the comparison.
  // With the mutex taken, the second argument 1 comes back and the method returns true.
  return Pass([&] { return receiver_.LastCommandUnanswered() ? 1 : 0; }, 1) != 0;
}
// Answers even when refused: with the mutex free it asks the receiver and keeps the answer,
// otherwise it returns the one kept last. If the very first call falls into a reopen, nothing has
// been kept yet and the result is the starting value, kAllCapabilities. The kept value is read
// without the lock in that case, which is why it is atomic.
uint32_t ReceiverGate::Capabilities() {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (lock) capabilities_ = receiver_.Capabilities();
  return capabilities_;
}
int ReceiverGate::QueryDescription(receiver::ReceiverDescription* out) {
  return Pass([&] { return receiver_.QueryDescription(out); });
}
// Locks for itself because Pass is not const and returns int, while this method is const and
// returns uint32_t. A caller must take 0 as rate not known, not as a speed to set on a line.
uint32_t ReceiverGate::LineRate() const {
  std::unique_lock lock(mutex_, std::try_to_lock);
  return lock ? receiver_.LineRate() : 0;
}
// The lambda returns 1 only because Pass needs an int, and the result is dropped. With no return
// value the caller cannot tell that a refused rate was lost, so call this when no reopen can be
// running.
void ReceiverGate::SetFirstRate(uint32_t baud) {
  Pass([&] {
    receiver_.SetFirstRate(baud);
    return 1;
  });
}
// The correction link's thread writes through the gate too: while the receiver is opened
// again, its frames are dropped rather than written into a port that is closing.
int ReceiverGate::WriteCorrections(const char* bytes, int count) {
  // Trying the lock instead of waiting for it keeps the correction thread from stalling behind a
  // long receiver call. The price is that a frame is also dropped when an ordinary call has the
  // mutex at that moment. The sender sees only the 0.
  return Pass([&] { return receiver_.WriteCorrections(bytes, count); });
}
int ReceiverGate::GetLineBaudRate() {
  return Pass([&] { return receiver_.GetLineBaudRate(); });
}
// False is also the answer to a refused call, so it does not prove that the table fitted. Ask only
// after LoadSourceTable has succeeded, since that call can be refused in its own right.
bool ReceiverGate::SourceTableWasTooLong() {
  return Pass([&] { return receiver_.SourceTableWasTooLong() ? 1 : 0; }) != 0;
}

}  // namespace app
