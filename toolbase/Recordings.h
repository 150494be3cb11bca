#pragma once
// The recordings of the receiver's line that outlive the tool that starts them: a GPX
// track (one point per epoch) and a log of the NMEA sentences with their times. The
// program owns them; the GNSS status sheet switches them.
#include <string>

namespace toolbase {

enum class RecordingKind { Track, NmeaLog };

class Recordings {
 public:
  virtual ~Recordings() = default;
  // Starts a recording into a new file named after the time, in the recordings folder.
  // False with the reason (the folder or file cannot be made).
  virtual bool Start(RecordingKind kind, std::string* error) = 0;
  virtual void Stop(RecordingKind kind) = 0;
  virtual bool IsRecording(RecordingKind kind) const = 0;
  // The file being written, as the computer names it; empty when not recording.
  virtual std::string File(RecordingKind kind) const = 0;
  virtual long TrackPoints() const = 0;
};

}  // namespace toolbase
