#pragma once
// CSirfReceiver: the receiver interface for handhelds with the basic GPS chip. Open
// finds the chip's rate and protocol by listening, switches it to SiRF binary at 57600
// baud and configures it; from then on message 41 fills the position and message 4 the
// satellites. SBAS, elevation mask and reset are SiRF input messages, each confirmed by
// the chip's acknowledgement. Close puts the chip back into NMEA at 9600 baud. The raw
// data recorder runs on the reader thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/GnssReceiver.h"
#include "receiver/WaitObserver.h"
#include "sirf/SirfReaderState.h"

// Waits and pauses of the receiver, in milliseconds. Production uses the defaults;
// tests may shorten them.
struct SirfTimings {
  uint32_t settleAfterStartMs = 100;            // after starting the reader at a rate
  uint32_t detectionWaitMs = 5000;              // for the first frame at a rate
  uint32_t switchPauseMs = 1000;                // around "$PSRF100"
  uint32_t answerWaitMs = 5000;                 // for 11 / 12 after a command
  uint32_t closeAnswerWaitMs = 1000;            // for the answer to Switch To NMEA on Close
  uint32_t navigationParametersWaitMs = 15000;  // for message 19 after an acknowledged poll
  uint32_t positionWaitMs = 1500;               // WaitForPositionUpdate
  uint32_t recordingCloseWaitMs = 3000;         // for the reader to close a raw file
};

class CSirfReceiver : public CGnssReceiver {
 public:
  // The rates Open tries, in order.
  static constexpr uint32_t kSearchRates[6] = {9600, 19200, 38400, 57600, 115200, 4800};
  static constexpr uint32_t kBinaryRate = 57600;
  static constexpr uint32_t kCloseRate = 9600;
  static constexpr int kOpenAttempts = 3;
  static constexpr int kInitializeAttempts = 3;

  CSirfReceiver();
  explicit CSirfReceiver(std::unique_ptr<SerialPort> port);  // a port of the caller's choosing
  ~CSirfReceiver() override;

  int Open(const wchar_t* portName) override;
  int Close() override;
  int WaitForPositionUpdate() override;
  int GetPosition(PositionRecord* out) override;
  int GetSatellites(SatelliteTable* out) override;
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
  int SetSbas(bool on) override;
  int QuerySbas(bool* on) override;
  int QueryGnssConfig(int* config) override;
  int SetGnssConfig(int config) override;
  int QueryElevationMask(int* degrees) override;
  int SetElevationMask(int degrees) override;
  int QueryAntennaHeight(double* height, int* mode) override;
  int SetAntennaHeight(double height, int mode) override;
  int QueryAntennaReduction(int* mode) override;
  int SetAntennaReduction(int mode) override;
  int ResetReceiver() override;
  int InitializeReceiver(int mode) override;
  int GetOutputRate() override;
  int IsReaderRunning() override;
  int Reopen() override;
  // The chip's NMEA rate that Open found (the rate it goes back to at Close), and the rate
  // to try first at the next Open (the one the line showed, or that worked last time).
  uint32_t LineRate() const override { return detectedRate_; }
  void SetFirstRate(uint32_t baud) override { rateBeforeLoss_ = baud; }
  int GetDeviceType() override;
  int SetDeviceType(int type) override;

  // Beyond the interface: tests and tools.
  void SetTimings(const SirfTimings& timings) { timings_ = timings; }
  // Follows Open's waits for the chip (named in receiver/WaitNames.h); may be nullptr.
  void SetWaitObserver(receiver::WaitObserver* observer) { waitObserver_ = observer; }
  SirfReaderState& ReaderState() { return state_; }
  SerialPort& Port() { return *port_; }
  uint32_t DetectedRate() const { return detectedRate_; }
  // The text of the last Software Version message (6) the chip sent; empty before one.
  std::string LastSoftwareVersion();

 private:
  enum class Answer { None, Acknowledged, Rejected };
  Answer SendCommand(const std::vector<uint8_t>& payload) {
    return SendCommand(payload, timings_.answerWaitMs);
  }
  Answer SendCommand(const std::vector<uint8_t>& payload, uint32_t waitMs);
  int SendAndConfirm(const std::vector<uint8_t>& payload) {
    return SendCommand(payload) == Answer::Acknowledged;
  }
  bool SendSwitchToBinary(uint32_t rate);
  bool FindChip(const wchar_t* portName);
  bool Configure();
  bool ReadNavigationParameters(sirf::NavigationParameters* out);
  void StartReader();
  void StopReader();
  // A wait of Open that the observer hears about under `name`; true when `wait` saw its event.
  bool ObservedWait(const std::string& name, uint32_t limitMs, const std::function<bool()>& wait);
  // The pause that lets the chip take a switch, ended early by the first whole frame of
  // `protocol` (reset the detection before what makes the chip send it): the frame shows
  // that the chip has switched. True when it came within ms.
  bool AwaitSwitch(sirf::Protocol protocol, uint32_t ms);

  std::unique_ptr<SerialPort> port_;
  SirfReaderState state_;
  std::unique_ptr<WorkerThread> reader_;
  std::mutex commandMutex_;
  SirfTimings timings_;
  int deviceType_ = receiver::kDeviceBasicGps0;
  int rawStorage_ = 0;
  double antennaHeight_ = 0;
  uint32_t detectedRate_ = 0;
  std::wstring openedName_;      // the port name of the last Open, for Reopen
  uint32_t rateBeforeLoss_ = 0;  // tried first: the line's rate while connected, for Reopen
  receiver::WaitObserver* waitObserver_ = nullptr;
};
