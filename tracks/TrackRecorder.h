#pragma once
// Records what the receiver says while it runs: a GPX track with one point per epoch
// (GpxTrackFile) and a log of the NMEA sentences with the time each arrived. Both are
// sentence sinks of the reader thread; the files are written on a thread of their own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "receiver/SentenceSink.h"
#include "tracks/BackgroundQueue.h"
#include "tracks/GpxTrackFile.h"
#include "tracks/TrackSentences.h"

namespace tracks {

class TrackRecorder : public receiver::SentenceSink {
 public:
  using Log = std::function<void(const std::string& line)>;
  explicit TrackRecorder(Log log = {}) : log_(std::move(log)) {}
  ~TrackRecorder() override { Stop(); }

  // Starts a track in `path` (a new file, or a track of ours continued with a new segment).
  bool Start(const std::string& path, std::string* error);
  void Stop();
  bool IsRecording() const;
  const std::string& Path() const { return path_; }
  long Points() const;
  void Offer(std::string_view sentence) override;
  // Waits until every point offered so far is in the file (for tests and Stop).
  void Drain();

 private:
  Log log_;
  TrackSentences sentences_;  // the reader thread's alone
  mutable std::mutex mutex_;  // guards the recording's start and stop against Offer
  std::string path_;
  std::shared_ptr<GpxTrackFile> file_;
  std::shared_ptr<BackgroundQueue<TrackPoint>> queue_;
  std::atomic<bool> writeFailed_{false};
  std::atomic<bool> active_{false};  // lets Offer skip the work while nothing records
};

// The NMEA log: each sentence of a talker, as received, after the UTC time it arrived
// ("2027-01-03T10:15:30.250Z $GPGGA,..."). Proprietary sentences, which carry the
// receiver's own replies and may hold passwords, and binary frames are left out.
class NmeaLogRecorder : public receiver::SentenceSink {
 public:
  ~NmeaLogRecorder() override { Stop(); }
  // Appends to `path` (made when missing, mode 0600).
  bool Start(const std::string& path, std::string* error);
  void Stop();
  bool IsRecording() const;
  void Offer(std::string_view sentence) override;
  void Drain();

  // The line the log holds for a sentence received at `utcText`, or "" when it is left out.
  static std::string LineFor(std::string_view sentence, const std::string& utcText);

 private:
  mutable std::mutex mutex_;  // guards the recording's start and stop against Offer
  int fd_ = -1;
  std::shared_ptr<BackgroundQueue<std::string>> queue_;
  std::atomic<bool> active_{false};
};

// The computer's UTC time now, to the millisecond, as GPX and the log write it.
std::string UtcNowText();

}  // namespace tracks
