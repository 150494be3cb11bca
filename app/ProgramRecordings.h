#pragma once
// The program's recordings of the receiver's line (toolbase/Recordings.h) on the track
// and NMEA log recorders it hands the sentences to. Started from the status sheet, they
// go into "\My Documents\Tracks" of the device files, named after the local time they
// started; from the command line (--track, --nmea-log), into the file it names.
#include <string>

#include "toolbase/Recordings.h"
#include "tracks/TrackRecorder.h"

namespace app {

class ProgramRecordings : public toolbase::Recordings {
 public:
  ProgramRecordings(tracks::TrackRecorder& track, tracks::NmeaLogRecorder& log) : track_(track), log_(log) {}

  bool Start(toolbase::RecordingKind kind, std::string* error) override;
  bool StartInFile(toolbase::RecordingKind kind, const std::string& path, std::string* error);
  void Stop(toolbase::RecordingKind kind) override;
  bool IsRecording(toolbase::RecordingKind kind) const override;
  std::string File(toolbase::RecordingKind kind) const override;
  long TrackPoints() const override { return track_.Points(); }

 private:
  tracks::TrackRecorder& track_;
  tracks::NmeaLogRecorder& log_;
  std::string trackFile_, logFile_;
};

}  // namespace app
