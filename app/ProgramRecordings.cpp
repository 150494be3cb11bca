/*
 * Starts and stops the track and the NMEA log, each with a recorder and a file name of its own.
 * Start makes up a name from the time and hands over to StartInFile, which also takes a path
 * directly.
 */
#include "app/ProgramRecordings.h"

#include <ctime>
#include <filesystem>

#include "platform/DeviceFileSystem.h"

namespace app {

using toolbase::RecordingKind;

bool ProgramRecordings::Start(RecordingKind kind, std::string* error) {
  const auto folder = platform::ToHostPath(L"\\My Documents\\Tracks");
  std::error_code made;
  // The comma runs create_directories, then tests its error code; a folder that already exists is
  // no error. Without a host path, made stays clear and the message carries no reason.
  if (!folder || (std::filesystem::create_directories(*folder, made), made)) {
    if (error)
      *error = "the folder \\My Documents\\Tracks cannot be made" + (made ? ": " + made.message() : "");
    return false;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // The stamp takes 15 characters of the 32. It counts whole seconds, so two starts of one kind
  // within a second get the same name.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string name = kind == RecordingKind::Track ? std::string("track-") + stamp + ".gpx"
                                                        : std::string("nmea-") + stamp + ".log";
  return StartInFile(kind, (*folder / name).string(), error);
}

bool ProgramRecordings::StartInFile(RecordingKind kind, const std::string& path, std::string* error) {
  if (kind == RecordingKind::Track) {
    if (!track_.Start(path, error)) return false;
    trackFile_ = path;
  } else {
    if (!log_.Start(path, error)) return false;
    logFile_ = path;
  }
  return true;
}

void ProgramRecordings::Stop(RecordingKind kind) {
  if (kind == RecordingKind::Track) {
    track_.Stop();
    trackFile_.clear();
  } else {
    log_.Stop();
    logFile_.clear();
  }
}

bool ProgramRecordings::IsRecording(RecordingKind kind) const {
  return kind == RecordingKind::Track ? track_.IsRecording() : log_.IsRecording();
}

std::string ProgramRecordings::File(RecordingKind kind) const {
  // Asks the recorder first, because the stored name alone does not prove that a recording is
  // still running.
  if (!IsRecording(kind)) return {};
  return kind == RecordingKind::Track ? trackFile_ : logFile_;
}

}  // namespace app
