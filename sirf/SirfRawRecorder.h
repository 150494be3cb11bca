#pragma once
// The raw data recorder that runs on the reader thread after each dispatched frame:
// appends every SiRF binary frame byte-exact to the current ".grw" file, polls the
// ephemeris at the first valid fix of a file and every 10 minutes, flushes after more
// than 120 position messages, and stops on any file error. The user-interface thread
// only chooses the path and sets or clears the request.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace sirf {

constexpr uint32_t kEphemerisPollIntervalMs = 600000;
constexpr int kPositionMessagesPerFlush = 120;

class RawRecorder {
 public:
  using SendFrame = std::function<void(const std::vector<uint8_t>& frame)>;

  explicit RawRecorder(uint32_t constructionTickMs);
  ~RawRecorder();
  RawRecorder(const RawRecorder&) = delete;
  RawRecorder& operator=(const RawRecorder&) = delete;

  // User-interface thread.
  void SetRequested(bool on) { requested_ = on; }
  bool Requested() const { return requested_; }
  bool FileOpen() const { return fileOpen_; }
  // Polls every 10 ms until no file is open; false when timeoutMs passed first.
  bool WaitUntilClosed(uint32_t timeoutMs) const;
  // Stores the device path of the next file and its header; refused while a file is open.
  bool SetPath(const std::wstring& devicePath, const std::string& header);
  std::wstring Path() const;
  bool Error() const { return error_; }
  void ClearError() { error_ = false; }

  // Reader thread.
  void AfterFrame(std::span<const uint8_t> frame, bool binary, bool fixValid, int& positionMessageCount,
                  uint32_t nowMs, const SendFrame& send);
  // Between frames (a read that timed out): closes a file that is no longer requested,
  // so that switching off does not depend on the chip still sending.
  void Idle();
  void CloseFile();

 private:
  bool OpenFile();

  std::atomic<bool> requested_{false};
  std::atomic<bool> fileOpen_{false};
  std::atomic<bool> error_{false};
  mutable std::mutex pathMutex_;
  std::wstring path_;
  std::string header_;
  std::FILE* file_ = nullptr;  // reader thread only
  bool polledSinceFix_ = false;
  uint32_t lastEphemerisPollMs_;
};

}  // namespace sirf
