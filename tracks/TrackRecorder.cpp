/*
 * Takes sentences from the reader thread and writes them out on background queues, as points of a
 * GPX track in one recorder and as time-stamped log lines in the other. Each recorder swaps its
 * file and queue in and out under its mutex, while Offer and Drain only copy the shared queue
 * pointer there and use it once the lock is released. Starting first stops the former recording,
 * and stopping lets go of the queue before it closes the file, so that waiting entries still have
 * somewhere to go.
 */
#include "tracks/TrackRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tracks {
namespace {

// Points or lines that may wait for the disk: about ten minutes of a 1 Hz receiver.
constexpr size_t kQueuedPoints = 600;
constexpr size_t kQueuedLines = 8192;

// "$" and a two-letter talker that is not the proprietary "P".
bool IsTalkerSentence(std::string_view s) {
  // More than six characters means that something follows the address: "$GPGGA" alone fails,
  // "$GPGGA," passes. The test on s[1] drops replies such as "$PQVRR,...".
  return s.size() > 6 && s[0] == '$' && s[1] != 'P' && s[1] >= 'A' && s[1] <= 'Z' && s[2] >= 'A' &&
         s[2] <= 'Z';
}

}  // namespace

std::string UtcNowText() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder leaves the part within the second: 1700000000250 ms gives 250. It comes from the
  // same clock reading as the seconds, so both describe one moment.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];  // room for any int in every field, so that nothing can be cut
  // tm_year counts from 1900 and tm_mon from 0. With a four-digit year the text has 24 characters.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

bool TrackRecorder::Start(const std::string& path, std::string* error) {
  // Ends the former recording before the path is opened, so a failed Open leaves nothing
  // recording.
  Stop();
  auto file = std::make_shared<GpxTrackFile>();
  if (!file->Open(path, error)) return false;
  writeFailed_ = false;
  // The handler shares ownership of the file, which therefore lives as long as the queue may call
  // it. The exchange on writeFailed_ lets only the first failed write of a recording reach the
  // log.
  auto queue = std::make_shared<BackgroundQueue<TrackPoint>>(
      [this, file, path](TrackPoint& point) {
        // A point that arrives as the recording stops finds the file closed: not a fault.
        if (!file->Append(point) && file->IsOpen() && !writeFailed_.exchange(true) && log_)
          log_("track: cannot write " + path + ": " + std::strerror(errno) +
               "; points are lost until it can");
      },
      kQueuedPoints);
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = path;
  file_ = std::move(file);
  queue_ = std::move(queue);
  active_ = true;
  return true;
}

void TrackRecorder::Stop() {
  std::shared_ptr<BackgroundQueue<TrackPoint>> queue;
  std::shared_ptr<GpxTrackFile> file;
  {
    // Only the pointers are moved under the lock. The slow part, writing what waits, happens after
    // it, so Offer and IsRecording aren't held up by the disk. A second Stop finds both pointers
    // null and does nothing.
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = false;
    queue = std::move(queue_);
    file = std::move(file_);
  }
  queue.reset();  // writes what waits, then its thread ends
  if (file) file->Close();
}

bool TrackRecorder::IsRecording() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_ != nullptr;
}

long TrackRecorder::Points() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stop lets the file go and the count falls back to 0, so read it before stopping.
  return file_ ? file_->Points() : 0;
}

void TrackRecorder::Offer(std::string_view sentence) {
  if (!active_) return;
  auto point = sentences_.Feed(sentence);
  if (!point) return;
  std::shared_ptr<BackgroundQueue<TrackPoint>> queue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue = queue_;
  }
  if (queue) queue->Post(std::move(*point));
}

void TrackRecorder::Drain() {
  std::shared_ptr<BackgroundQueue<TrackPoint>> queue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue = queue_;
  }
  if (queue) queue->Drain();
}

// Line ends are stripped first, because the control-character check would otherwise refuse them. A
// line break inside the sentence is still refused, which keeps one entry to one line.
std::string NmeaLogRecorder::LineFor(std::string_view sentence, const std::string& utcText) {
  while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r')) sentence.remove_suffix(1);
  if (!IsTalkerSentence(sentence)) return "";
  for (const char c : sentence)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return "";
  return utcText + " " + std::string(sentence) + "\n";
}

bool NmeaLogRecorder::Start(const std::string& path, std::string* error) {
  Stop();
  // O_APPEND continues an existing log at its end. The mode applies only when the file is created.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // The handler keeps its own copy of the descriptor, since Stop sets fd_ to -1 while lines may
  // still be waiting.
  auto queue = std::make_shared<BackgroundQueue<std::string>>(
      [fd](std::string& line) { [[maybe_unused]] const ssize_t n = write(fd, line.data(), line.size()); },
      kQueuedLines);
  std::lock_guard<std::mutex> lock(mutex_);
  fd_ = fd;
  queue_ = std::move(queue);
  active_ = true;
  return true;
}

void NmeaLogRecorder::Stop() {
  std::shared_ptr<BackgroundQueue<std::string>> queue;
  int fd = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = false;
    queue = std::move(queue_);
    fd = fd_;
    fd_ = -1;
  }
  queue.reset();
  if (fd >= 0) {
    // Comes after the queue is released, so that the last lines are included in the flush to
    // storage.
    fsync(fd);
    close(fd);
  }
}

bool NmeaLogRecorder::IsRecording() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_ != nullptr;
}

void NmeaLogRecorder::Offer(std::string_view sentence) {
  if (!active_) return;
  std::shared_ptr<BackgroundQueue<std::string>> queue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue = queue_;
  }
  if (!queue) return;
  // The time is taken here on the caller's thread, not when the line is written, so a slow disk
  // doesn't shift it.
  std::string line = LineFor(sentence, UtcNowText());
  if (!line.empty()) queue->Post(std::move(line));
}

void NmeaLogRecorder::Drain() {
  std::shared_ptr<BackgroundQueue<std::string>> queue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue = queue_;
  }
  if (queue) queue->Drain();
}

}  // namespace tracks
