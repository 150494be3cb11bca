/*
 * Puts one mutex between the callers of a receiver and the job that reopens it. The gate is itself
 * a CGnssReceiver, so pages use it like the real one, and each call tries the mutex, goes through
 * if it is free and is answered with a substitute if not. The job takes the mutex with Hold, works
 * on the object from Receiver() and lets the lock go when it is done. Ordinary calls never wait
 * for the job, but the job waits for a call in progress.
 */
#pragma once
// The receiver as the pages see it while the link watch may open it again in the
// background. Receiver calls are made on the user-interface thread; only the reopen after
// a lost link runs on a thread of its own, and while it runs (Hold) every call through the
// gate fails at once, as on a closed port, instead of reaching a receiver that is halfway
// through closing and opening. The device type, fixed at start-up, is always answered.
//
// Every operation of CGnssReceiver is passed on: one added there needs its line here too.
#include <atomic>
#include <mutex>

#include "receiver/GnssReceiver.h"

namespace app {

// Holds no receiver state of its own apart from the last known capabilities. The mutex makes it
// impossible to copy, so it has to be handed on by reference or pointer.
class ReceiverGate : public CGnssReceiver {
 public:
  // Keeps a reference and does not take ownership: the receiver must be built before the gate and
  // outlive it.
  explicit ReceiverGate(CGnssReceiver& receiver) : receiver_(receiver) {}

  // For the background job: while the lock lives, calls through the gate are refused.
  // It waits for a call under way to end.
  std::unique_lock<std::mutex> Hold() { return std::unique_lock<std::mutex>(mutex_); }
  // Hands out the receiver with no lock at all. Use it while keeping the lock from Hold in a named
  // variable: a lock that is not stored is released at the end of the statement, and the gate is
  // open again before the work starts.
  CGnssReceiver& Receiver() { return receiver_; }

  // ReceiverGate_test.cpp reads these declarations as text and looks for a name, its parameters,
  // an optional const and then the word override with a semicolon. An operation written another
  // way, for instance with noexcept or with its body inline, is reported as not passed on. The
  // test compares names only, so it does not notice a missing overload.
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
  int SetPositionOutput(bool on, int port) override;
  int GetOutputRate() override;
  int SetOutputRate(int hz) override;
  int IsReaderRunning() override;
  // The one operation that reaches the receiver without trying the mutex, so it may run at the
  // same moment as a reopen. Another operation may be written like this only if neither an open
  // nor a close changes what it reads.
  int GetDeviceType() override;
  int SetDeviceType(int type) override;
  int SetSilenceOnClose(bool on) override;
  int Reopen() override;
  int GetLinkFailure() override;
  bool LastCommandUnanswered() override;
  bool SourceTableWasTooLong() override;
  // The remembered answer spares the pages a 0 during a reopen, which would look like a receiver
  // that can do nothing.
  uint32_t Capabilities() override;
  int QueryDescription(receiver::ReceiverDescription* out) override;
  uint32_t LineRate() const override;
  void SetFirstRate(uint32_t baud) override;
  int WriteCorrections(const char* bytes, int count) override;
  int GetLineBaudRate() override;

 private:
  // The call's result, or `refused` while the background job holds the receiver.
  template <class Call>
  int Pass(Call call, int refused = 0) {
    // Returns at once whether or not it gets the mutex, so the user interface does not freeze
    // during a reopen. It fails whoever the holder is, be it the job or a call on another thread.
    // The lock lives until Pass returns and so covers the whole of call(). The mutex is not
    // recursive: call() must not come back through the gate on the same thread.
    std::unique_lock lock(mutex_, std::try_to_lock);
    return lock ? call() : refused;
  }

  // Not owned. Outside Pass, use it only under the mutex, as Capabilities and LineRate do.
  CGnssReceiver& receiver_;
  // Mutable because LineRate is const and still has to lock it. It guards the use of the receiver,
  // not the fields of the gate.
  mutable std::mutex mutex_;
  // What a kind can do does not change while it is opened again: the last answer stands.
  std::atomic<uint32_t> capabilities_{receiver::kAllCapabilities};
};

}  // namespace app
