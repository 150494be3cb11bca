#pragma once
// CBoardReceiver: the receiver of the handheld whose GNSS board speaks NMEA and the
// proprietary QVR protocol. Every operation that talks to the board prepares, sends one
// command line, waits for the reader thread to decode the reply and judges the result
// (CommandChannel); the command lines are in BoardReceiver*.cpp, their formatting rules
// in CommandCatalogue.h.
//
// For tests and simulators: give the constructor a port of your own and short waits,
//   CBoardReceiver rx(nullptr, receiver::CommandWaits::AllReplies(300));
//   rx.Open(L"/dev/pts/7");
// and follow long waits with SetWaitObserver, the line traffic with SetLineLog.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/CommandChannel.h"
#include "receiver/CommandChannelWaits.h"
#include "receiver/GnssReceiver.h"
#include "receiver/LineLog.h"
#include "receiver/LineLogPort.h"
#include "receiver/ReceiverState.h"
#include "receiver/StationList.h"
#include "receiver/WaitObserver.h"

class CBoardReceiver : public CGnssReceiver {
 public:
  // port: the serial port to use (nullptr: the platform's serial port).
  explicit CBoardReceiver(std::unique_ptr<SerialPort> port = nullptr,
                          const receiver::CommandWaits& waits = receiver::CommandWaits::Production());
  // Stops a reader that still runs and closes the port, without sending anything, so
  // that a receiver deleted without Close leaves no thread behind.
  ~CBoardReceiver() override;

  // --- not part of CGnssReceiver: set these while no command runs.
  void SetWaits(const receiver::CommandWaits& waits) { waits_ = waits; }
  const receiver::CommandWaits& Waits() const { return waits_; }
  void SetWaitObserver(receiver::WaitObserver* observer) { channel_.SetObserver(observer); }
  // Every sentence the reader frames also goes to `sink` (the NMEA relay); not owned.
  void SetSentenceSink(receiver::SentenceSink* sink) { state_.SetSentenceSink(sink); }
  void SetLineLog(receiver::LineLog* log) { linePort_.SetLog(log); }
  int CurrentPort() const { return currentPort_; }
  uint32_t LineRate() const override { return lineRate_; }
  void SetFirstRate(uint32_t baud) override {
    if (!readerThread_) lineRate_ = baud;
  }

  // --- CGnssReceiver, in its order.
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
  bool SourceTableWasTooLong() override { return sourceTableTooLong_; }
  bool LastCommandUnanswered() override { return channel_.LastReplyMissing(); }
  int QueryMountPoint(std::wstring* mountPoint) override;
  int ConnectMountPoint(const wchar_t* mountPoint) override;
  int DisconnectMountPoint() override;
  int QueryNmeaOutput(int port, NmeaOutputTable* out) override;
  int SetRoverMode() override;
  int IsBoardReceiver() override { return 1; }
  int WriteCorrections(const char* bytes, int count) override;
  int GetLineBaudRate() override;
  int SetPositionOutput(bool on, int port) override;
  int GetOutputRate() override { return outputRate_; }
  int SetOutputRate(int hz) override;
  int IsReaderRunning() override;
  int GetDeviceType() override { return deviceType_; }
  int SetDeviceType(int type) override;
  int SetSilenceOnClose(bool on) override;
  int Reopen() override;
  int GetLinkFailure() override { return state_.published.linkFailure.Get(); }

 private:
  using Scope = receiver::CommandChannel::OperationScope;

  // One command of the common kinds, with the standard wait unless one is given.
  int Set(const std::string& line) { return channel_.Set(line, waits_.commandMs); }
  int Query(const std::string& line, receiver::ReplyFlag expected) {
    return channel_.Query(line, waits_.commandMs, expected);
  }
  // Sends the NPT values and waits for the acknowledgement (Open and Close).
  void SendNpt(int first, int second);
  void StartReader();
  void StopReader();
  // After the board acknowledged a new rate for the current port: the line follows to
  // `rate` and QueryCurrentPort checks it (BoardReceiverPorts.cpp). 1 when the board
  // answers at the new rate; 0, back at the old rate, when it does not.
  int FollowPortRate(uint32_t rate);

  std::unique_ptr<WorkerThread> readerThread_;
  int deviceType_ = receiver::kDeviceBoard;
  bool silenceOnClose_ = false;
  int currentPort_ = receiver::kPortA;
  std::wstring openedName_;          // the port name of the last Open, for Reopen
  std::string casterOfWaits_;        // "host:port" of the NTRIP caster last set or read, named in its waits
  uint32_t lineRate_ = 0;            // the rate our side of the line runs at; 0 before Open found one
  uint32_t lastRecQueryTime_ = 0;    // system tick of the last "$PQVRQ,REC"
  int outputRate_ = 1;               // Hz
  bool sourceTableTooLong_ = false;  // the last LoadSourceTable gave up on a table still arriving
  uint8_t savedNpt_[2] = {1, 0};     // the receiver's NPT values read at Open, sent back at Close
  std::unique_ptr<SerialPort> port_;
  receiver::LineLogPort linePort_;
  ReceiverState state_;
  receiver::CommandWaits waits_;
  receiver::CommandChannel channel_;
};
