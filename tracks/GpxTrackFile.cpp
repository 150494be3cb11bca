#include "tracks/GpxTrackFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/MarkupText.h"

namespace tracks {
namespace {

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Ombrel\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
    "     xmlns:ombrel=\"urn:ombrel:gpx-extensions:1\">\n"
    "  <trk>\n"
    "    <name>Ombrel track</name>\n";
constexpr std::string_view kSegmentStart = "    <trkseg>\n";
constexpr std::string_view kTail = "    </trkseg>\n  </trk>\n</gpx>\n";

// GPX's fix kinds: none, 2d, 3d, dgps, pps.
const char* GpxFix(FixQuality quality) {
  switch (quality) {
    case FixQuality::None:
      return "none";
    case FixQuality::Pps:
      return "pps";
    case FixQuality::Differential:
    case FixQuality::RtkFixed:
    case FixQuality::RtkFloat:
      return "dgps";
    default:
      return "3d";
  }
}

std::string Format(const char* pattern, double value) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

GpxTrackFile::~GpxTrackFile() { Close(); }

std::string GpxTrackFile::PointXml(const TrackPoint& p) {
  std::string xml = "      <trkpt lat=\"" + Format("%.9f", p.latitude) + "\" lon=\"" +
                    Format("%.9f", p.longitude) + "\">\n";
  xml += "        <ele>" + Format("%.3f", p.altitude) + "</ele>\n";
  xml += "        <time>" + platform::EscapeMarkup(p.timeUtc) + "</time>\n";
  xml += "        <geoidheight>" + Format("%.3f", p.geoidHeight) + "</geoidheight>\n";
  xml += std::string("        <fix>") + GpxFix(p.quality) + "</fix>\n";
  xml += "        <sat>" + std::to_string(p.satellites < 0 ? 0 : p.satellites) + "</sat>\n";
  if (p.hdop) xml += "        <hdop>" + Format("%.2f", *p.hdop) + "</hdop>\n";
  if (p.correctionAge)
    xml += "        <ageofdgpsdata>" + Format("%.1f", *p.correctionAge) + "</ageofdgpsdata>\n";
  // GPX allows a station id of 0 to 1023 only.
  if (!p.stationId.empty() && p.stationId.size() <= 4 &&
      p.stationId.find_first_not_of("0123456789") == std::string::npos && std::stoi(p.stationId) <= 1023)
    xml += "        <dgpsid>" + std::to_string(std::stoi(p.stationId)) + "</dgpsid>\n";
  xml += std::string("        <extensions><ombrel:quality>") + QualityWords(p.quality) +
         "</ombrel:quality></extensions>\n";
  xml += "      </trkpt>\n";
  return xml;
}

// A new track appears whole: its first lines are written to a temporary file beside it,
// which then takes the name (never over a file that appeared meanwhile).
bool CreateTrack(const std::string& path, std::string* error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    if (error) *error = "cannot make " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string start = std::string(kHeader) + std::string(kSegmentStart) + std::string(kTail);
  const bool written = write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size()) &&
                       fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  close(fd);
  const bool named = written && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
  const int reason = errno;
  unlink(temporary.c_str());
  if (!named && error) *error = "cannot make " + path + ": " + std::strerror(reason);
  return named;
}

// A track of ours whose writer was killed in the middle of a write (the kernel may stop a
// write between pages): everything after its last whole point goes, and the tail follows
// that point again. False when the file is not one of our tracks.
bool TrimCutPoint(int fd, off_t size) {
  constexpr off_t kMaxTrackBytes = off_t(1) << 32;
  if (size < static_cast<off_t>(kHeader.size() + kSegmentStart.size()) || size > kMaxTrackBytes) return false;
  // Points are short: the last whole one ends within the last few kilobytes.
  const off_t from = std::max<off_t>(0, size - 65536);
  std::string text(static_cast<size_t>(size - from), '\0');
  std::string head(kHeader.size(), '\0');
  if (pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) || head != kHeader ||
      pread(fd, text.data(), text.size(), from) != static_cast<ssize_t>(text.size()))
    return false;
  constexpr std::string_view kPointEnd = "      </trkpt>\n";
  const size_t last = text.rfind(kPointEnd);
  off_t keep = 0;
  if (last != std::string::npos) {
    keep = from + static_cast<off_t>(last + kPointEnd.size());
  } else if (size <= 65536) {
    keep = static_cast<off_t>(kHeader.size() + kSegmentStart.size());  // no point was whole
  } else {
    return false;
  }
  // The trimmed file ends with an open segment; the caller's tail closes it.
  const std::string tail = std::string(kTail);
  return ftruncate(fd, keep) == 0 &&
         pwrite(fd, tail.data(), tail.size(), keep) == static_cast<ssize_t>(tail.size());
}

bool GpxTrackFile::Open(const std::string& path, std::string* error) {
  Close();
  struct stat existing {};
  const bool created = stat(path.c_str(), &existing) != 0 && errno == ENOENT;
  if (created && !CreateTrack(path, error)) return false;
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  off_t size = lseek(fd, 0, SEEK_END);
  std::string start;
  long offset = 0;
  if (size == 0) {
    start = std::string(kHeader) + std::string(kSegmentStart);
  } else {
    // Only a track of ours is continued: its last bytes are exactly the closing tags.
    std::string end(kTail.size(), '\0');
    const bool ours = size >= static_cast<off_t>(kTail.size()) &&
                      pread(fd, end.data(), end.size(), size - static_cast<off_t>(kTail.size())) ==
                          static_cast<ssize_t>(end.size()) &&
                      end == kTail;
    if (!ours && !TrimCutPoint(fd, size)) {
      if (error) *error = path + " exists and is not a track file of Ombrel; choose another name";
      close(fd);
      return false;
    }
    size = lseek(fd, 0, SEEK_END);
    // The points go where the tail is: in a track just made, into its first segment; in
    // an older one, into a new segment after the one it ended with.
    offset = static_cast<long>(size) - static_cast<long>(kTail.size());
    if (!created) start = "    </trkseg>\n" + std::string(kSegmentStart);
  }
  fd_ = fd;
  points_ = 0;
  if (!WriteAt(offset, start + std::string(kTail))) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    Close();
    return false;
  }
  tailOffset_ = offset + static_cast<long>(start.size());
  return true;
}

bool GpxTrackFile::Append(const TrackPoint& point) {
  if (fd_ < 0) return false;
  const std::string xml = PointXml(point);
  if (!WriteAt(tailOffset_, xml + std::string(kTail))) return false;
  tailOffset_ += static_cast<long>(xml.size());
  ++points_;
  return true;
}

// One pwrite, so that the file holds either the old tail or the whole new point and tail.
bool GpxTrackFile::WriteAt(long offset, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void GpxTrackFile::Close() {
  if (fd_ < 0) return;
  fsync(fd_);
  close(fd_);
  fd_ = -1;
}

}  // namespace tracks
