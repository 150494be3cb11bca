#pragma once
// The caster's source table, taken from a file such as a saved caster answer: the
// CAS, NET and STR lines are kept, everything else (comments, an HTTP status line
// and headers, ENDSOURCETABLE) is dropped.
#include <string>
#include <string_view>
#include <vector>

namespace sim::caster {

struct MountPoint {
  std::string name;
  std::string user, password;  // empty: no login needed
};

class SourceTable {
 public:
  static bool Load(const std::string& path, SourceTable* out, std::string* error);
  static SourceTable Parse(std::string_view text);

  // Adds an STR line for a mount point that the table does not list: its
  // authentication flag B with a login (N without), its NMEA flag 1 when it needs the
  // client's GGA (0 without).
  void EnsureListed(const MountPoint& mount, double latitude, double longitude, bool needsGga = false);
  bool Lists(std::string_view mountPoint) const;
  std::vector<std::string> MountPoints() const;  // the STR mount points, in order

  // The body of a source-table answer: the lines, CR LF ended, and ENDSOURCETABLE.
  std::string Body() const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace sim::caster
