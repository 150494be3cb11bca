#include "sirf/CSirfReceiver.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Process.h"
#include "platform/WaitCut.h"
#include "receiver/WaitNames.h"
#include "sirf/SirfCommands.h"
#include "sirf/SirfFrame.h"
#include "sirf/SirfRawFileNaming.h"

CSirfReceiver::CSirfReceiver() : CSirfReceiver(std::make_unique<SerialPort>()) {}

// state_ gets a plain pointer to the port, so port_ has to stay declared before it: built first,
// destroyed last.
CSirfReceiver::CSirfReceiver(std::unique_ptr<SerialPort> port)
    : port_(std::move(port)), state_(port_.get()) {}

// The reader thread works on state_ and the port, so it must have ended before the members go.
CSirfReceiver::~CSirfReceiver() { Close(); }

// A thread that could not be created leaves reader_ empty, so a null test covers that case too.
void CSirfReceiver::StartReader() {
  reader_ = std::make_unique<WorkerThread>(&state_);
  if (!reader_->Created()) reader_.reset();
}

// Does nothing without a reader, so a second call is harmless. The wait has no limit: on return no
// reader uses state_ or the port.
void CSirfReceiver::StopReader() {
  if (!reader_) return;
  // A reader that ended (the port failed) or is ending by itself at the rate judge's
  // verdict must not be left a stop request: the next reader would end at once.
  if (reader_->IsRunning() && !state_.LineAtWrongRate()) reader_->RequestStop();
  reader_->Wait(kWaitInfinite);
  reader_.reset();
}

// Event and answer are cleared before the write: a quick chip may answer before the wait begins,
// and an old answer must not count for this command. None stands for a failed write as well as for
// a wait that ran out or was cut. The lock spans the whole exchange.
CSirfReceiver::Answer CSirfReceiver::SendCommand(const std::vector<uint8_t>& payload, uint32_t waitMs) {
  std::lock_guard lock(commandMutex_);
  state_.commandAnswered.Reset();
  state_.ClearAnswer();
  if (!state_.WriteFrame(sirf::BuildFrame(payload))) return Answer::None;
  if (!platform::WaitOrCut(state_.commandAnswered, waitMs)) return Answer::None;
  return state_.AnswerAcknowledged() ? Answer::Acknowledged : Answer::Rejected;
}

// Goes to the port as plain text, not as a SiRF frame, because the chip is listening for NMEA at
// this point. A partial write counts as failure.
bool CSirfReceiver::SendSwitchToBinary(uint32_t rate) {
  std::string sentence = sirf::SwitchToBinarySentence(static_cast<int>(rate));
  uint32_t written = 0;
  return port_->Write(sentence.data(), static_cast<uint32_t>(sentence.size()), &written) &&
         written == sentence.size();
}

// The observer hears the end of a wait that timed out too, so starts and ends stay paired.
bool CSirfReceiver::ObservedWait(const std::string& name, uint32_t limitMs,
                                 const std::function<bool()>& wait) {
  if (waitObserver_) waitObserver_->OnWaitStarted(name, limitMs);
  const bool seen = wait();
  if (waitObserver_) waitObserver_->OnWaitEnded(name, seen);
  return seen;
}

bool CSirfReceiver::AwaitSwitch(sirf::Protocol protocol, uint32_t ms) {
  return ObservedWait(std::string(receiver::kWaitSirfSwitch), ms, [&] {
    const platform::WaitBudget budget(ms);
    for (uint32_t left; (left = budget.RemainingMs()) != 0;) {
      if (!platform::WaitOrCut(state_.protocolDetected, left)) return false;
      if (state_.DetectedProtocol() == protocol) return true;
      state_.ResetDetection();  // a frame of the protocol before the switch
    }
    return false;
  });
}

bool CSirfReceiver::FindChip(const wchar_t* portName) {
  for (int attempt = 0; attempt < kOpenAttempts && !platform::WaitsCutHere(); ++attempt) {
    port_->Open(portName ? portName : L"");
    if (!port_->IsOpen()) return false;
    port_->Purge();
    // Opened again after a lost link: the rate of the line before comes first.
    std::vector<uint32_t> rates(std::begin(kSearchRates), std::end(kSearchRates));
    if (auto before = std::find(rates.begin(), rates.end(), rateBeforeLoss_); before != rates.end())
      std::rotate(rates.begin(), before, before + 1);
    for (uint32_t rate : rates) {
      if (platform::WaitsCutHere()) break;  // the program ends or the reopen was stopped
      state_.ResetDetection();
      port_->SetBaudRate(rate);
      // What waits in the driver came at the rate the port had before: read at this
      // rate it could pass for a chip that is not there.
      port_->Purge();
      // A chip sending at another rate fills the line with garbage: the judge ends the
      // reader and the wait below at once. A silent line still takes the full wait.
      state_.JudgeLineRate(true);
      StartReader();
      platform::Sleep(timings_.settleAfterStartMs);
      const auto detected = [this] {
        return platform::WaitOrCut(state_.protocolDetected, timings_.detectionWaitMs);
      };
      if (reader_ &&
          ObservedWait(receiver::WaitName(receiver::kWaitSirfRateSearch, std::to_string(rate)),
                       timings_.detectionWaitMs, detected) &&
          state_.DetectedProtocol() != sirf::Protocol::None && !state_.LineAtWrongRate()) {
        state_.JudgeLineRate(false);
        detectedRate_ = rate;
        return true;
      }
      StopReader();
    }
    state_.JudgeLineRate(false);
    port_->Close();
  }
  return false;
}

// Initialize Data Source alone decides the result. The later commands are sent once, and their
// answers are waited for but not judged. A silent chip costs 3 * 5000 ms before this gives up.
bool CSirfReceiver::Configure() {
  bool initialized = false;
  for (int i = 0; i < kInitializeAttempts && !initialized; ++i)
    initialized = SendAndConfirm(sirf::InitializeDataSourcePayload());
  if (!initialized) return false;
  for (uint8_t message : sirf::kMessagesSwitchedOff) SendCommand(sirf::SetMessageRateOffPayload(message));
  SendCommand(sirf::StaticNavigationPayload());
  return true;
}

int CSirfReceiver::Open(const wchar_t* portName) {
  if (reader_ || port_->IsOpen()) Close();
  detectedRate_ = 0;
  openedName_ = portName ? portName : L"";
  if (!FindChip(openedName_.c_str())) return 0;

  // The pauses of the switch end as soon as the chip shows that it has taken it. Detected
  // in NMEA, the chip has already sent a whole sentence that says it runs at this rate.
  // Detected in binary, it acknowledges Switch To NMEA Protocol and its first sentence
  // says it has switched. After "$PSRF100" (sent whole at the old rate, and given the
  // time a rate change takes to be read), the acknowledgement of Initialize Data Source
  // at 57600 says that it has switched.
  if (state_.DetectedProtocol() == sirf::Protocol::SirfBinary) {
    SendCommand(sirf::SwitchToNmeaPayload(static_cast<uint16_t>(detectedRate_)));
    state_.ResetDetection();
    AwaitSwitch(sirf::Protocol::Nmea, timings_.switchPauseMs);
  }
  SendSwitchToBinary(kBinaryRate);
  port_->Drain();
  platform::Sleep(timings_.settleAfterStartMs);
  port_->SetBaudRate(kBinaryRate);

  if (!Configure()) {
    // The chip never took Initialize Data Source: nothing is left running.
    StopReader();
    port_->Close();
    return 0;
  }
  const int running = IsReaderRunning();
  if (running) rateBeforeLoss_ = kBinaryRate;
  return running;
}

// The order matters: the reader must still run to see the answer, and must have ended before the
// port closes. On a closed receiver this still answers 1.
int CSirfReceiver::Close() {
  if (port_->IsOpen()) {
    // Waiting briefly for the answer (when a reader can see it) keeps the rate change
    // from overtaking the command on the line.
    if (IsReaderRunning())
      SendCommand(sirf::SwitchToNmeaPayload(kCloseRate), timings_.closeAnswerWaitMs);
    else
      state_.WriteFrame(sirf::BuildFrame(sirf::SwitchToNmeaPayload(kCloseRate)));
    port_->SetBaudRate(kCloseRate);
  }
  StopReader();
  if (port_->IsOpen()) port_->Close();
  return 1;
}

// The default limit of 1500 ms leaves half a second to spare for a chip that reports once a
// second.
int CSirfReceiver::WaitForPositionUpdate() {
  return platform::WaitOrCut(state_.newFix, timings_.positionWaitMs) ? 1 : 0;
}

// Answers 1 before the first fix too, with an empty record; a new fix is known only from
// WaitForPositionUpdate.
int CSirfReceiver::GetPosition(PositionRecord* out) {
  if (!out) return 0;
  *out = state_.Position();
  return 1;
}

// The result is the number of satellites, so 0 can mean a null table or none known.
int CSirfReceiver::GetSatellites(SatelliteTable* out) {
  if (!out) return 0;
  return state_.Satellites(out);
}

// Takes effect at the next start of a recording; a file already open stays where it is.
int CSirfReceiver::SetRawDataStorage(int where) {
  rawStorage_ = where;
  return 1;
}

int CSirfReceiver::QueryRawDataStorage(int* where) {
  if (where) *where = rawStorage_;
  return 1;
}

namespace {
bool DeviceFileReadable(const std::wstring& devicePath) {
  auto host = platform::ToHostPath(devicePath);
  if (!host) return false;
  std::FILE* f = std::fopen(host->c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}
}  // namespace

// The reader thread does the writing; this side sets path and request. Starting while a file is
// open keeps that file. A start answers 0 when no file name is free, the old file is not closed in
// time or the path is refused.
int CSirfReceiver::SetRawRecording(bool on) {
  sirf::RawRecorder& recorder = state_.Recorder();
  if (!on) {
    recorder.SetRequested(false);
    // Bounded: a chip that stopped sending must not hang the caller; the reader closes
    // the file at its next read time-out, frame or end.
    recorder.WaitUntilClosed(timings_.recordingCloseWaitMs);
    return 1;
  }
  if (recorder.FileOpen()) return 1;

  std::wstring folder = sirf::RawDataFolder(rawStorage_);
  // Creating the folder on an absent card would make the card appear.
  if (rawStorage_ != sirf::kRawStorageCard || platform::StorageCardPresent())
    platform::DeviceCreateFolder(folder.substr(0, folder.size() - 1));

  platform::LocalTime today = platform::GetLocalTime();
  std::wstring base = sirf::RawFileBaseName(folder, sirf::RawFileSite(platform::DeviceIdentity()), today.year,
                                            today.month, today.day);
  auto path = sirf::FirstFreeRawFilePath(base, DeviceFileReadable);
  if (!path) return 0;
  // Follows the type set by SetDeviceType, which must therefore be known before the recording
  // starts.
  std::string header = GetDeviceType() == receiver::kDeviceBasicGps1 ? "GP3" : "";

  // The request is down while the path changes and goes up last, so the reader does not start a
  // file with the old path.
  recorder.SetRequested(false);
  if (!recorder.WaitUntilClosed(timings_.recordingCloseWaitMs)) return 0;
  if (!recorder.SetPath(*path, header)) return 0;
  recorder.SetRequested(true);
  return 1;
}

int CSirfReceiver::GetCurrentRawFile(std::wstring* name) {
  if (name) *name = state_.Recorder().Path();
  return 1;
}

int CSirfReceiver::QueryCurrentRawFile(std::wstring* name) {
  GetCurrentRawFile(name);
  return 1;
}

int CSirfReceiver::IsRawRecording() { return state_.Recorder().FileOpen() ? 1 : 0; }
int CSirfReceiver::HasRecordingStopped() { return state_.Recorder().Error() ? 1 : 0; }

int CSirfReceiver::ClearRecordingStopped() {
  state_.Recorder().ClearError();
  return 1;
}

// The interval is fixed at one second: a given value is accepted but not kept, and the query
// answers 1.0.
int CSirfReceiver::SetRawDataInterval(double) { return 1; }

int CSirfReceiver::QueryRawDataInterval(double* seconds) {
  if (seconds) *seconds = 1.0;
  return 1;
}

// The control message follows only an acknowledged source, so when the second step fails the
// source has already been changed.
int CSirfReceiver::SetSbas(bool on) {
  if (!SendAndConfirm(sirf::DgpsSourcePayload(on))) return 0;
  return SendAndConfirm(sirf::DgpsControlPayload(on));
}

// The chip answers twice, first with the acknowledgement and then with the data. The event is
// reset before the poll because the data may arrive while the acknowledgement is still awaited. On
// failure out is untouched.
bool CSirfReceiver::ReadNavigationParameters(sirf::NavigationParameters* out) {
  state_.navigationParametersReceived.Reset();
  // A rejected poll is a failure like a missing answer: there is nothing to report.
  if (!SendAndConfirm(sirf::PollNavigationParametersPayload())) return false;
  if (!platform::WaitOrCut(state_.navigationParametersReceived, timings_.navigationParametersWaitMs))
    return false;
  *out = state_.NavigationParameters();
  return true;
}

// A result of 0 means off or not readable. The two differ only in on, which is written after a
// successful read alone.
int CSirfReceiver::QuerySbas(bool* on) {
  sirf::NavigationParameters params{};
  if (!ReadNavigationParameters(&params)) return 0;
  bool value = sirf::SbasOnInNavigationParameters(params);
  if (on) *on = value;
  return value ? 1 : 0;
}

int CSirfReceiver::QueryGnssConfig(int* config) {
  if (config) *config = 0;  // "GPS L1"
  return 1;
}

int CSirfReceiver::SetGnssConfig(int config) { return config == 0 ? 1 : 0; }

int CSirfReceiver::QueryElevationMask(int* degrees) {
  sirf::NavigationParameters params{};
  if (!ReadNavigationParameters(&params)) return 0;
  if (degrees) *degrees = sirf::ElevationMaskInNavigationParameters(params);
  return 1;
}

int CSirfReceiver::SetElevationMask(int degrees) {
  return SendAndConfirm(sirf::ElevationMaskPayload(degrees));
}

int CSirfReceiver::QueryAntennaHeight(double* height, int* mode) {
  if (height) *height = antennaHeight_;
  if (mode) *mode = 1;
  return 1;
}

// The chip is not told: the height is taken off positions as they are decoded, so one already
// stored keeps the old value.
int CSirfReceiver::SetAntennaHeight(double height, int) {
  antennaHeight_ = height;
  state_.SetAntennaHeight(height);
  return 1;
}

int CSirfReceiver::QueryAntennaReduction(int* mode) {
  if (mode) *mode = 1;
  return 1;
}

int CSirfReceiver::SetAntennaReduction(int) { return 1; }

// The configuration of Open is sent again after the reset; the result is that of the reset
// command.
int CSirfReceiver::ResetReceiver() {
  if (!SendAndConfirm(sirf::ResetReceiverPayload())) return 0;
  Configure();
  return 1;
}

int CSirfReceiver::InitializeReceiver(int) { return ResetReceiver(); }

int CSirfReceiver::GetOutputRate() { return 1; }

// The search begins with 57600 after an earlier connection, which suits a chip that missed the
// command in Close; one that obeyed it is found next, at 9600.
int CSirfReceiver::Reopen() {
  if (openedName_.empty()) return 0;
  const std::wstring name = openedName_;
  Close();
  return Open(name.c_str());
}

// A reader that ended by itself leaves its object behind until StopReader, so the pointer alone
// does not tell.
int CSirfReceiver::IsReaderRunning() { return reader_ && reader_->IsRunning() ? 1 : 0; }

int CSirfReceiver::GetDeviceType() { return deviceType_; }

int CSirfReceiver::SetDeviceType(int type) {
  deviceType_ = type;
  return 1;
}

// The text ends at the first zero byte, or at the end of the array when there is none.
std::string CSirfReceiver::LastSoftwareVersion() {
  sirf::SoftwareVersion v = state_.SoftwareVersion();
  std::string text;
  for (uint8_t c : v) {
    if (c == 0) break;
    text += static_cast<char>(c);
  }
  return text;
}
