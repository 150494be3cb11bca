#pragma once
// The troubleshooting recording of a plain NMEA receiver: every byte the reader reads
// from the line, as it arrived, appended to a file under "\My Documents\GNSS Line\" (or
// "\Storage Card\GNSS Line\"). The user-interface thread starts and stops it; the
// reader thread writes. A file error stops the recording and is kept for the page.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace nmea {

class LineRecorder {
 public:
  LineRecorder() = default;
  LineRecorder(const LineRecorder&) = delete;
  LineRecorder& operator=(const LineRecorder&) = delete;
  ~LineRecorder() { Stop(); }

  // Opens a new file in the folder of `storageCard` (false: internal memory), named after
  // the time; false when it cannot be opened (nothing is recorded then).
  bool Start(bool storageCard);
  void Stop();
  bool Recording() const { return file_.load(std::memory_order_acquire) != nullptr; }
  uint64_t BytesWritten() const { return bytes_.load(std::memory_order_relaxed); }
  std::wstring DevicePath() const;

  // Reader thread: the bytes just read.
  void Append(std::string_view bytes);

 private:
  mutable std::mutex mutex_;
  std::atomic<std::FILE*> file_{nullptr};
  std::atomic<uint64_t> bytes_{0};
  std::wstring devicePath_;
};

}  // namespace nmea
