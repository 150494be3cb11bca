#pragma once
// A caster's source table fetched from this computer (NTRIP 2.0, then 1.0), bounded in
// size and time, and cached on disk per caster with the time it was fetched, so that a
// caster that cannot be reached still shows its stations, marked as cached with their
// age.
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "corrections/CorrectionUrl.h"
#include "receiver/StationList.h"

namespace corrections {

inline constexpr size_t kMaxSourceTableBytes = 4 * 1024 * 1024;

struct SourceTableResult {
  bool ok = false;  // the list holds a table (fetched now or from the cache)
  bool fromCache = false;
  std::time_t fetchedAt = 0;  // when the table was fetched from the caster
  std::string error;          // why the caster could not give it (also with a cached table)
  StationList stations;
};

// The table text between "SOURCETABLE"/HTTP head and ENDSOURCETABLE, fetched live.
// error says why not (unreachable, login, not a caster, too long, no answer).
// `stop`, when given, ends the fetch early (a link taken down while it asks).
std::optional<std::string> FetchSourceTableText(const SourceSpec& caster, std::string* error,
                                                std::chrono::seconds timeout = std::chrono::seconds(15),
                                                const std::atomic<bool>* stop = nullptr);

// Fetches, caches in `cacheFolder` on success, and falls back to the cache on failure.
SourceTableResult LoadSourceTable(const SourceSpec& caster, const std::filesystem::path& cacheFolder,
                                  std::chrono::seconds timeout = std::chrono::seconds(15),
                                  const std::atomic<bool>* stop = nullptr);

// The cached table of a caster only, without asking it; ok is false when none is cached.
SourceTableResult CachedSourceTable(const SourceSpec& caster, const std::filesystem::path& cacheFolder);

// Whether the station of `mountPoint` wants the rover's position (its NMEA flag);
// nullopt when the table has no such station.
std::optional<bool> StationWantsGga(const StationList& stations, const std::string& mountPoint);

// Whether an NTRIP source's station wants the rover's position, as the caster's cached
// table tells; nullopt when no table is cached or it lacks the station (or the source
// is no NTRIP source).
std::optional<bool> CachedStationWantsGga(const SourceSpec& source, const std::filesystem::path& cacheFolder);

// The cache file of a caster: host and port, with every other byte of the host name
// replaced, so that no host name can make a path leave the folder.
std::filesystem::path SourceTableCacheFile(const std::filesystem::path& folder, const SourceSpec& caster);

// The folder of the cache: $XDG_CACHE_HOME/ombrel/sourcetables (or ~/.cache/...).
std::filesystem::path DefaultSourceTableCacheFolder();

}  // namespace corrections
