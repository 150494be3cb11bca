/*
 * Keeps the CAS, NET and STR lines of a caster's source table as raw text in one list and answers
 * from it. Load reads a file and hands its text to Parse. Lists and MountPoints cut the name out
 * of the STR lines afresh on each call, so there is no index to keep in step when EnsureListed
 * appends a line. Body writes the list back out with its end marker.
 */
#include "sim/caster/SourceTable.h"

#include <fstream>
#include <sstream>

#include "sim/common/Nmea.h"

namespace sim::caster {
namespace {
// Fields count from 0, the line type: in "STR;ABC;x" index 1 starts at 4, the next ";" is at 7,
// and "ABC" comes back. A line with too few fields gives "", and the last field runs to the end of
// the line.
std::string StrField(const std::string& line, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = line.find(';', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return line.substr(start, line.find(';', start) - start);
}
}  // namespace

SourceTable SourceTable::Parse(std::string_view text) {
  SourceTable t;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "ENDSOURCETABLE") break;
    if (line.rfind("CAS;", 0) == 0 || line.rfind("NET;", 0) == 0 || line.rfind("STR;", 0) == 0)
      t.lines_.push_back(line);
  }
  return t;
}

bool SourceTable::Load(const std::string& path, SourceTable* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  *out = Parse(text.str());
  // By now *out has been replaced, so a file without usable lines leaves the caller an empty
  // table.
  if (out->lines_.empty()) {
    *error = path + ": no CAS, NET or STR lines";
    return false;
  }
  return true;
}

bool SourceTable::Lists(std::string_view mountPoint) const {
  for (const auto& l : lines_)
    if (l.rfind("STR;", 0) == 0 && StrField(l, 1) == mountPoint) return true;
  return false;
}

std::vector<std::string> SourceTable::MountPoints() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.rfind("STR;", 0) == 0) out.push_back(StrField(l, 1));
  return out;
}

void SourceTable::EnsureListed(const MountPoint& mount, double latitude, double longitude, bool needsGga) {
  // A listed mount point keeps its line as it stands, so a repeated call adds no duplicate.
  if (Lists(mount.name)) return;
  lines_.push_back(Format(
      "STR;%s;%s;RTCM 3.2;1004(1),1005(5);2;GPS;OmbrelSim;DEU;%.2f;%.2f;%d;0;ombrel-sim;none;%s;N;1200;",
      mount.name.c_str(), mount.name.c_str(), latitude, longitude, needsGga ? 1 : 0,
      mount.user.empty() ? "N" : "B"));
}

std::string SourceTable::Body() const {
  std::string body;
  for (const auto& l : lines_) body += l + "\r\n";
  body += "ENDSOURCETABLE\r\n";
  return body;
}

}  // namespace sim::caster
