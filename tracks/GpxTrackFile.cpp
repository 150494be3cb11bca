#include "tracks/GpxTrackFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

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

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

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
  xml += "        <time>" + Escaped(p.timeUtc) + "</time>\n";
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

bool GpxTrackFile::Open(const std::string& path, std::string* error) {
  Close();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  const off_t size = lseek(fd, 0, SEEK_END);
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
    if (!ours) {
      if (error) *error = path + " exists and is not a track file of Ombrel; choose another name";
      close(fd);
      return false;
    }
    // The open segment is closed and a new one begins where the tail was.
    offset = static_cast<long>(size) - static_cast<long>(kTail.size());
    start = "    </trkseg>\n" + std::string(kSegmentStart);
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
