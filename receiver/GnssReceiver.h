#pragma once
// CGnssReceiver: the only way the tools reach the GNSS receiver. One object exists while
// the program runs: CBoardReceiver for the survey board (NMEA + QVR), CSirfReceiver for
// the basic SiRF chip. Pages get a non-owning pointer and call it from the user-interface
// thread; every Get or Query hands back a copy, never a reference into the receiver.
//
// Conventions of every operation:
// - The result is non-zero for success, 0 for any failure (no reply, NAK, time-out,
//   closed port, bad checksum). Nothing throws and nothing shows a message.
// - Outputs go through pointers the caller provides; a failed query leaves them as they
//   were. Text outputs are std::wstring, at most as long as the record field they come
//   from (ReceiverState.h gives the sizes); text inputs are wide C strings (nullptr is
//   empty text).
// - A port is 0 to 5 for the receiver's ports A to F, a baud code the receiver's digit
//   0 to 9; see ReceiverCodes.h for every code table.
// - The operations keep this order; an implementation overrides what its hardware can
//   do and inherits the defaults below (0: failure / false / zero count) for the rest.
#include <string>

#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverRecords.h"

class StationList;  // receiver/StationList.h

static_assert(sizeof(int) == 4, "receiver operations exchange 32-bit integers");

class CGnssReceiver {
 public:
  CGnssReceiver() = default;
  CGnssReceiver(const CGnssReceiver&) = delete;
  CGnssReceiver& operator=(const CGnssReceiver&) = delete;
  // Deleting does not close: the owner calls Close first.
  virtual ~CGnssReceiver() = default;

  // Opens the receiver on the named serial port ("COM3:" or a device path) and starts reading.
  virtual int Open(const wchar_t* /*portName*/) { return 0; }
  // Stops reading and closes the port.
  virtual int Close() { return 0; }
  // Waits for the next published position; 1 if one arrived.
  virtual int WaitForPositionUpdate() { return 0; }
  // Copies the published position; 1.
  virtual int GetPosition(PositionRecord* /*out*/) { return 0; }
  // Copies the satellites in view, packed from the first entry; result their count.
  virtual int GetSatellites(SatelliteTable* /*out*/) { return 0; }
  virtual int QueryStationId(std::wstring* /*id*/) { return 0; }
  virtual int SetStationId(const wchar_t* /*id*/) { return 0; }
  virtual int QueryBasePosition(double* /*latitude*/, double* /*longitude*/, double* /*height*/) { return 0; }
  virtual int SetBasePosition(double /*latitude*/, double /*longitude*/, double /*height*/) { return 0; }
  // Length of the base-to-rover vector of the current position.
  virtual int GetBaselineLength(float* /*metres*/) { return 0; }
  virtual int SetRawDataStorage(int /*where*/) { return 0; }
  virtual int QueryRawDataStorage(int* /*where*/) { return 0; }
  virtual int SetRawRecording(bool /*on*/) { return 0; }
  // Asks the receiver; 0 when there is no file.
  virtual int QueryCurrentRawFile(std::wstring* /*name*/) { return 0; }
  // The name last reported, without asking.
  virtual int GetCurrentRawFile(std::wstring* /*name*/) { return 0; }
  virtual int IsRawRecording() { return 0; }
  virtual int HasRecordingStopped() { return 0; }
  virtual int ClearRecordingStopped() { return 0; }
  virtual int SetRawDataInterval(double /*seconds*/) { return 0; }
  virtual int QueryRawDataInterval(double* /*seconds*/) { return 0; }
  // Result: flag R of the debug recording record (0 also on failure).
  virtual int QueryDebugRecording() { return 0; }
  virtual int SetDebugRecording(bool /*on*/) { return 0; }
  virtual int ResetObservationInfo() { return 0; }
  virtual int EnableObservationInfoOutput(bool /*on*/) { return 0; }
  // From the last OBI sentence.
  virtual int GetObservationInfo(float* /*value*/, int* /*count*/) { return 0; }
  // mode: receiver::PortMode (0 RS-232, 1 RS-422).
  virtual int SetPortMode(int /*port*/, int /*mode*/) { return 0; }
  virtual int SetPortBaudRate(int /*port*/, int /*baudCode*/, int /*flow*/) { return 0; }
  virtual int QueryPortBaudRate(int /*port*/, int* /*baudCode*/) { return 0; }
  // The receiver port the program is connected to.
  virtual int QueryCurrentPort(int* /*port*/, int* /*baudCode*/) { return 0; }
  virtual int SetBaseDataFormat2(int /*port1*/, int /*format1*/, int /*port2*/, int /*format2*/) { return 0; }
  virtual int SetBaseDataFormat(int /*port*/, int /*format*/) { return 0; }
  virtual int QueryBaseDataFormat2(int* /*port1*/, int* /*format1*/, int* /*port2*/, int* /*format2*/) {
    return 0;
  }
  virtual int QueryBaseDataFormat(int* /*port*/, int* /*format*/) { return 0; }
  // message: receiver::NmeaMessage; interval in seconds.
  virtual int SetNmeaMessage(int /*port*/, int /*message*/, bool /*on*/, float /*interval*/) { return 0; }
  virtual int PowerOff() { return 0; }
  virtual int SetSbas(bool /*on*/) { return 0; }
  virtual int QuerySbas(bool* /*on*/) { return 0; }
  virtual int SetGlonass(bool /*on*/) { return 0; }
  virtual int QueryGlonass(bool* /*on*/) { return 0; }
  virtual int QueryGnssConfig(int* /*config*/) { return 0; }
  virtual int SetGnssConfig(int /*config*/) { return 0; }
  virtual int QueryElevationMask(int* /*degrees*/) { return 0; }
  virtual int SetElevationMask(int /*degrees*/) { return 0; }
  virtual int QueryDebugRecordingState(DebugRecordingRecord* /*out*/) { return 0; }
  // Seconds, from the last WTI sentence.
  virtual int GetTimeToFix() { return 0; }
  virtual int EnableTimeToFixOutput() { return 0; }
  virtual int QueryVersion(std::wstring* /*gnssFirmware*/, std::wstring* /*systemFirmware*/,
                           std::wstring* /*receiverVersion*/) {
    return 0;
  }
  virtual int QueryBluetooth(std::wstring* /*port*/) { return 0; }
  virtual int SetBluetoothPort(const wchar_t* /*port*/) { return 0; }
  virtual int ResetRtk() { return 0; }
  // reference: receiver::KnownPointReference.
  virtual int SetKnownPoint(double /*latitude*/, double /*longitude*/, double /*height*/, int /*reference*/) {
    return 0;
  }
  virtual int SetBaselineLength(double /*metres*/) { return 0; }
  virtual int SetBaselineMode(bool /*on*/) { return 0; }
  virtual int SetDynamics(int /*dynamics*/) { return 0; }
  virtual int StartOccupation(int /*type*/, const wchar_t* /*name*/, const wchar_t* /*description*/) {
    return 0;
  }
  virtual int EndOccupation(int /*type*/, const wchar_t* /*name*/, const wchar_t* /*description*/) {
    return 0;
  }
  virtual int SetRtcmType(int /*type*/, int /*interval*/) { return 0; }
  virtual int SetRnxType(int /*a*/, int /*b*/, int /*c*/) { return 0; }
  virtual int SetCmrType(int /*type*/, int /*interval*/) { return 0; }
  // A preset set of correction messages.
  virtual int SetBaseOutputMessages(int /*preset*/) { return 0; }
  // An A2D sentence has arrived.
  virtual int GetA2DValid() { return 0; }
  // First A2D value is 1 (the antenna model list is offered only then).
  virtual int GetA2DFlag1() { return 0; }
  // Second A2D value is 1.
  virtual int GetA2DFlag2() { return 0; }
  virtual int EnableA2DOutput() { return 0; }
  // mode: receiver::AntennaHeightMode.
  virtual int QueryAntennaHeight(double* /*height*/, int* /*mode*/) { return 0; }
  virtual int SetAntennaOffsets(double /*a*/, double /*b*/, double /*c*/) { return 0; }
  virtual int SetAntennaHeight(double /*height*/, int /*mode*/) { return 0; }
  // mode: receiver::AntennaReduction.
  virtual int QueryAntennaReduction(int* /*mode*/) { return 0; }
  virtual int SetAntennaReduction(int /*mode*/) { return 0; }
  virtual int SetOwnAntenna(const wchar_t* /*model*/) { return 0; }
  virtual int QueryOwnAntenna(std::wstring* /*model*/) { return 0; }
  virtual int SetOutputAntenna(bool /*on*/) { return 0; }
  virtual int ResetReceiver() { return 0; }
  virtual int InitializeReceiver(int /*mode*/) { return 0; }
  virtual int EnableDefaultNmeaOutput(int /*port*/) { return 0; }
  virtual int RadioOn() { return 0; }
  virtual int RadioOff() { return 0; }
  virtual int EnableModemAutoDial() { return 0; }
  virtual int DisableModemAutoDial() { return 0; }
  virtual int InitializeModem() { return 0; }
  virtual int ModemOn() { return 0; }
  virtual int ModemOff() { return 0; }
  virtual int SetModemCsdProtocol() { return 0; }
  virtual int SetModemIpProtocol(int /*ipType*/) { return 0; }
  // mode: receiver::RtkMode; second: 0 to 3.
  virtual int QueryRtkMode2(int* /*mode*/, int* /*second*/) { return 0; }
  virtual int QueryRtkMode(int* /*mode*/) { return 0; }
  virtual int SetRtkModeWithParam(int /*mode*/, int /*param*/) { return 0; }
  virtual int SetRtkMode(int /*mode*/) { return 0; }
  // type: receiver::RadioType.
  virtual int QueryRadioType(int /*port*/, int* /*type*/) { return 0; }
  virtual int SetRadioType(int /*port*/, int /*type*/) { return 0; }
  virtual int SetRadioTypeUnknown() { return 0; }
  virtual int QueryRadioChannels(int /*port*/, int* /*channels*/) { return 0; }
  // Codes of ReceiverCodes.h: RadioType, RadioPowerState, RadioSpeed, channel number,
  // RadioSensitivity, RadioProtocol, RadioChannelMode.
  virtual int QueryRadioParameters(int /*port*/, int* /*type*/, int* /*power*/, int* /*speed*/,
                                   int* /*channel*/, int* /*sensitivity*/, int* /*protocol*/, int* /*mode*/) {
    return 0;
  }
  virtual int SetRadioParameters(int /*port*/, int /*type*/, int /*speed*/, int /*channel*/,
                                 int /*sensitivity*/, int /*protocol*/, int /*mode*/) {
    return 0;
  }
  virtual int QueryDirectIp2(std::wstring* /*address*/, int* /*port*/, std::wstring* /*login*/,
                             std::wstring* /*password*/) {
    return 0;
  }
  virtual int QueryDirectIp(std::wstring* /*address*/, int* /*port*/) { return 0; }
  virtual int SetDirectIpWithLogin(const wchar_t* /*address*/, int /*port*/, const wchar_t* /*login*/,
                                   const wchar_t* /*password*/) {
    return 0;
  }
  virtual int SetDirectIp(const wchar_t* /*address*/, int /*port*/) { return 0; }
  virtual int DirectIpOff() { return 0; }
  // state: receiver::ModemState.
  virtual int QueryModemState(int* /*state*/) { return 0; }
  virtual int QueryModemIsGprs(bool* /*gprs*/) { return 0; }
  virtual int QueryModemStateAndProtocol(bool* /*gprs*/, int* /*state*/) { return 0; }
  virtual int QueryGsmParameters(std::wstring* /*pin*/, std::wstring* /*phone*/) { return 0; }
  virtual int SetGsmParameters(const wchar_t* /*pin*/, const wchar_t* /*phone*/) { return 0; }
  virtual int QueryGprsParameters(std::wstring* /*pin*/, std::wstring* /*apn*/, std::wstring* /*login*/,
                                  std::wstring* /*password*/) {
    return 0;
  }
  virtual int SetGprsParameters(const wchar_t* /*pin*/, const wchar_t* /*apn*/, const wchar_t* /*login*/,
                                const wchar_t* /*password*/) {
    return 0;
  }
  virtual int QueryNtrip(std::wstring* /*address*/, int* /*port*/, std::wstring* /*login*/,
                         std::wstring* /*password*/) {
    return 0;
  }
  virtual int SetNtripParameters(const wchar_t* /*address*/, int /*port*/, const wchar_t* /*login*/,
                                 const wchar_t* /*password*/, int /*type*/) {
    return 0;
  }
  virtual int LoadSourceTable(StationList* /*out*/) { return 0; }
  // Not an operation on the receiver: whether the last command sent got no reply at all
  // within its wait (a silent receiver, as opposed to one that refused or answered
  // something else), so that a page asking several things stops at the first silence.
  virtual bool LastCommandUnanswered() { return false; }
  // Not an operation on the receiver: whether the last LoadSourceTable failed because the
  // table was still arriving at the limit for the whole table (too long), not for silence
  // or the caster's failure.
  virtual bool SourceTableWasTooLong() { return false; }
  virtual int QueryMountPoint(std::wstring* /*mountPoint*/) { return 0; }
  virtual int ConnectMountPoint(const wchar_t* /*mountPoint*/) { return 0; }
  virtual int DisconnectMountPoint() { return 0; }
  virtual int QueryNmeaOutput(int /*port*/, NmeaOutputTable* /*out*/) { return 0; }
  virtual int SetRoverMode() { return 0; }
  // 1 only in the board implementation.
  virtual int IsBoardReceiver() { return 0; }
  virtual int SetPositionOutput(bool /*on*/, int /*port*/) { return 0; }
  // NMEA output rate in Hz.
  virtual int GetOutputRate() { return 1; }
  virtual int SetOutputRate(int /*hz*/) { return 0; }
  // The reader thread exists and has not ended.
  virtual int IsReaderRunning() { return 0; }
  // receiver::DeviceType.
  virtual int GetDeviceType() = 0;
  virtual int SetDeviceType(int type) = 0;
  // Close then switches all NMEA output off on the current port.
  virtual int SetSilenceOnClose(bool /*on*/) { return 0; }

  // --- Not one of the handheld's operations: after the link was lost (the reader ended:
  // a receiver unplugged, a line that failed), closes and opens again the port that Open
  // last opened, the baud search trying first the rate that worked before. 1 when the
  // receiver answers again; 0 when nothing was opened yet or it is still gone.
  virtual int Reopen() { return 0; }

  // --- Not one of the handheld's operations: why the last link step failed
  // (receiver::LinkFailure), when the receiver said so: the outcome of ConnectMountPoint,
  // LoadSourceTable or InitializeModem, the modem's call result after a dial, or the step
  // of SetBluetoothPort the receiver refused. kLinkFailureNone when it gave no cause.
  virtual int GetLinkFailure() { return 0; }
  // --- What a receiver kind can do. Pages and the menu ask this, never the kind: a bit
  // set of receiver::Capability. The default is every capability, as the board has.
  virtual uint32_t Capabilities() { return receiver::kAllCapabilities; }
  // Describes the receiver for About (kind, what its line carries); 0 when it has
  // nothing beyond QueryVersion to say.
  virtual int QueryDescription(receiver::ReceiverDescription* /*out*/) { return 0; }
  // The line rate Open found (0 before); and the rate to try first at the next Open (the
  // one that worked on this port last time, kept by the caller between runs).
  virtual uint32_t LineRate() const { return 0; }
  virtual void SetFirstRate(uint32_t /*baud*/) {}
  // --- Corrections from the computer: writes one whole RTCM 3 frame (the caller has
  // checked its CRC) into the receiver's port in one write, never between the bytes of
  // a command line the program sends, and never waiting for a reply. Called on the
  // correction link's thread. 1 when every byte went out; 0 when the port is closed or
  // the receiver kind takes no corrections.
  virtual int WriteCorrections(const char* /*bytes*/, int /*count*/) { return 0; }
  // The receiver line's rate in baud (0 when unknown), the most the corrections may use.
  virtual int GetLineBaudRate() { return 0; }
};
