/*
 * Writes the chip's binary frames to a file while recording is requested. One thread sets path and
 * request; the reader thread opens, writes and closes in AfterFrame and Idle, so turning the
 * request off takes effect only at its next call. Atomic flags carry the state between them, and
 * the mutex guards path and header.
 */
#include "sirf/SirfRawRecorder.h"

#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "sirf/SirfCommands.h"
#include "sirf/SirfFrame.h"

namespace sirf {

// The ten-minute interval counts from here until the first poll is sent.
RawRecorder::RawRecorder(uint32_t constructionTickMs) : lastEphemerisPollMs_(constructionTickMs) {}

RawRecorder::~RawRecorder() { CloseFile(); }

bool RawRecorder::WaitUntilClosed(uint32_t timeoutMs) const {
  uint32_t start = platform::GetTickCount();
  while (fileOpen_) {
    // The unsigned difference stays right when the tick counter wraps.
    if (platform::GetTickCount() - start >= timeoutMs) return false;
    platform::Sleep(10);
  }
  return true;
}

bool RawRecorder::SetPath(const std::wstring& devicePath, const std::string& header) {
  std::lock_guard lock(pathMutex_);
  if (fileOpen_) return false;
  path_ = devicePath;
  header_ = header;
  return true;
}

std::wstring RawRecorder::Path() const {
  std::lock_guard lock(pathMutex_);
  return path_;
}

bool RawRecorder::OpenFile() {
  std::wstring path;
  std::string header;
  {
    std::lock_guard lock(pathMutex_);
    path = path_;
    header = header_;
  }
  auto host = platform::ToHostPath(path);
  if (!host) return false;
  file_ = std::fopen(host->c_str(), "wb");
  if (!file_) return false;
  fileOpen_ = true;
  // A short header write still returns true; AfterFrame sees the error and ends the recording.
  if (!header.empty() && std::fwrite(header.data(), 1, header.size(), file_) != header.size()) error_ = true;
  return true;
}

void RawRecorder::CloseFile() {
  if (!file_) return;
  if (std::fclose(file_) != 0) error_ = true;
  file_ = nullptr;
  // Cleared after fclose, so whoever waits on this flag finds the file complete.
  fileOpen_ = false;
}

void RawRecorder::Idle() {
  if (!requested_ && file_) CloseFile();
}

void RawRecorder::AfterFrame(std::span<const uint8_t> frame, bool binary, bool fixValid,
                             int& positionMessageCount, uint32_t nowMs, const SendFrame& send) {
  if (!requested_) {
    CloseFile();
    return;
  }
  if (!file_) {
    polledSinceFix_ = false;
    if (!OpenFile())
      error_ = true;
    else
      positionMessageCount = 0;
  }
  // A poll for either reason restarts the interval. Only one made with a valid fix uses up the
  // file's first-fix poll.
  if ((fixValid && !polledSinceFix_) || nowMs - lastEphemerisPollMs_ >= kEphemerisPollIntervalMs) {
    if (fixValid) polledSinceFix_ = true;
    send(BuildFrame(PollEphemerisPayload()));
    lastEphemerisPollMs_ = nowMs;
  }
  if (file_ && binary && std::fwrite(frame.data(), 1, frame.size(), file_) != frame.size()) error_ = true;
  if (positionMessageCount > kPositionMessagesPerFlush) {
    if (file_ && std::fflush(file_) != 0) error_ = true;
    positionMessageCount = 0;
  }
  // The file itself is closed at the next AfterFrame or Idle. The error stays set until
  // ClearError, and until then a new request is cleared here again.
  if (error_) requested_ = false;
}

}  // namespace sirf
