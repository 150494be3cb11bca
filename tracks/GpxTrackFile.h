#pragma once
// A GPX 1.1 track file that stays well-formed however it ends: after each point the file
// ends with the closing tags, and the next point is written over them, point and tags in
// one write, so a file left by a crash is a valid document with every point written
// before it. Only a kill in the middle of that write (the kernel can stop it between
// pages) may leave the last point cut; the next Open trims it. Points go straight to the
// file; nothing of the track is kept in memory.
//
// A file that exists already is continued with a new track segment when it is a track
// this writer made; any other file is refused and left as it is.
#include <string>

#include "tracks/TrackPoint.h"

namespace tracks {

class GpxTrackFile {
 public:
  GpxTrackFile() = default;
  ~GpxTrackFile();  // Close()
  GpxTrackFile(const GpxTrackFile&) = delete;
  GpxTrackFile& operator=(const GpxTrackFile&) = delete;

  // False with the reason when the file cannot be made or continued.
  bool Open(const std::string& path, std::string* error);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes the point and the closing tags after it, and flushes; false on a write error.
  bool Append(const TrackPoint& point);
  void Close();
  long Points() const { return points_; }

  // The <trkpt> element of a point, as Append writes it.
  static std::string PointXml(const TrackPoint& point);

 private:
  bool WriteAt(long offset, const std::string& bytes);

  int fd_ = -1;
  long tailOffset_ = 0;  // where the closing tags start, and the next point goes
  long points_ = 0;
};

}  // namespace tracks
