#pragma once
// CNmeaReceiver: the receiver interface for a plain NMEA 0183 receiver (any talker, up to
// NMEA 4.11). It only listens: Open finds the rate at which checksummed sentences
// arrive, and nothing is ever sent to the receiver, whose own protocol this program does
// not speak. The board's and the chip's operations keep the interface's defaults
// (failure), and Capabilities tells the pages so.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nmea/NmeaReaderState.h"
#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/GnssReceiver.h"

namespace nmea {
// How long Open listens at each rate; shortened by tests.
struct NmeaTimings {
  uint32_t listenMs = 1200;  // a 1 Hz receiver sends at least one whole sentence in this
  uint32_t positionWaitMs = 1500;
};
}  // namespace nmea

class CNmeaReceiver : public CGnssReceiver {
 public:
  // The rates Open tries after the first rate: the NMEA standard's 4800 first.
  static constexpr uint32_t kSearchRates[6] = {4800, 9600, 38400, 115200, 57600, 19200};

  CNmeaReceiver();
  // Uses `port` instead of its own serial port (tests, ombrel-ctl); not owned.
  explicit CNmeaReceiver(SerialPort* port);
  ~CNmeaReceiver() override;

  int Open(const wchar_t* portName) override;
  int Close() override;
  int WaitForPositionUpdate() override;
  int GetPosition(PositionRecord* out) override;
  int GetSatellites(SatelliteTable* out) override;
  int IsReaderRunning() override;
  int GetDeviceType() override { return deviceType_; }
  int SetDeviceType(int type) override {
    deviceType_ = type;
    return 1;
  }
  int Reopen() override;
  // The troubleshooting page's recording: of the raw line, to a file on this computer.
  int SetRawDataStorage(int where) override {
    storage_ = where;
    return 1;
  }
  int QueryRawDataStorage(int* where) override {
    if (where != nullptr) *where = storage_;
    return 1;
  }
  int SetDebugRecording(bool on) override;
  int QueryDebugRecordingState(DebugRecordingRecord* out) override;
  int QueryDebugRecording() override { return state_.Recorder().Recording() ? 1 : 0; }
  uint32_t Capabilities() override;
  int QueryDescription(receiver::ReceiverDescription* out) override;
  uint32_t LineRate() const override { return lineRate_; }
  void SetFirstRate(uint32_t baud) override { firstRate_ = baud; }
  // Corrections from the computer go into the receiver's port; nothing else is ever sent.
  int WriteCorrections(const char* bytes, int count) override;
  int GetLineBaudRate() override;

  // --- not part of CGnssReceiver.
  void SetTimings(const nmea::NmeaTimings& timings) { timings_ = timings; }
  void SetSentenceSink(receiver::SentenceSink* sink) { state_.SetSentenceSink(sink); }
  NmeaReaderState& ReaderState() { return state_; }
  // The kind probe has just heard this receiver at `baud`: the next Open starts there
  // and returns as soon as its reader runs, instead of waiting for another sentence
  // (up to a whole output cycle). Once only: a reopen after a lost link listens again.
  void SetRateJustHeard(uint32_t baud) { firstRate_ = rateJustHeard_ = baud; }
  // The rates the last Open tried, in order (for the message when none worked).
  const std::vector<uint32_t>& RatesTried() const { return ratesTried_; }

 private:
  void StartReader();
  void StopReader();

  std::unique_ptr<SerialPort> ownPort_;
  SerialPort* port_;
  std::mutex writeMutex_;  // one frame at a time, and never while the port opens or closes
  NmeaReaderState state_;
  std::unique_ptr<WorkerThread> reader_;
  nmea::NmeaTimings timings_;
  int deviceType_ = 2;
  int storage_ = 0;  // 1: the storage card, else internal memory
  uint32_t firstRate_ = 0;
  uint32_t rateJustHeard_ = 0;
  uint32_t lineRate_ = 0;
  std::wstring openedName_;
  std::vector<uint32_t> ratesTried_;
};
