/*
 * Asks a caster for its source table over the network and keeps the last table of each host and
 * port in a file. LoadSourceTable joins the two halves: a fetched text is parsed, written to the
 * cache and returned, while a failed fetch returns the cached table together with the reason for
 * the failure. The cache file holds the fetch time on its first line and the table text after it,
 * and writer and reader must agree on that. The StationWantsGga functions answer from a table
 * already at hand and open no connection.
 */
#include "corrections/SourceTableFetch.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "corrections/ByteStream.h"
#include "corrections/NtripRequest.h"
#include "corrections/NtripResponse.h"
#include "receiver/SourceTableParser.h"

namespace corrections {
namespace {

// Clears the list and resets the parser first, so that the stations come from this text alone.
void Parse(const std::string& text, StationList* list) {
  SourceTableParser parser(*list);
  list->Clear();
  parser.Reset();
  // A table read live starts after its head: give the parser the line it looks for.
  if (text.rfind("SOURCETABLE", 0) != 0) parser.FeedText("SOURCETABLE 200 OK\r\n");
  parser.FeedText(text);
}

}  // namespace

// Host "a/b" with port 2101 gives "a_b_2101.sourcetable". A name that is empty or starts with a
// dot gets a leading underscore, so ".." becomes "_..".
std::filesystem::path SourceTableCacheFile(const std::filesystem::path& folder, const SourceSpec& caster) {
  std::string name;
  for (const char c : caster.host)
    name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
  if (name.empty() || name[0] == '.') name = "_" + name;
  return folder / (name + "_" + std::to_string(caster.port) + ".sourcetable");
}

std::filesystem::path DefaultSourceTableCacheFolder() {
  // A relative XDG_CACHE_HOME is ignored, as the folder would then depend on the working
  // directory.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/')
    return std::filesystem::path(cache) / "ombrel" / "sourcetables";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "/tmp") / ".cache" / "ombrel" / "sourcetables";
}

std::optional<std::string> FetchSourceTableText(const SourceSpec& caster, std::string* error,
                                                std::chrono::seconds timeout, const std::atomic<bool>* stop) {
  // Tries NTRIP 2.0 and then 1.0, except that kNtrips stops after 2.0 and kNtrip1 starts at 1.0.
  // Each try opens its own connection and gets its own deadline.
  for (const bool version2 : {true, false}) {
    if (!version2 && caster.kind == SourceKind::kNtrips) break;
    if (version2 && caster.kind == SourceKind::kNtrip1) continue;
    const int timeoutMs = static_cast<int>(timeout.count() * 1000);
    OpenResult open =
        OpenNetworkStream(caster.host, caster.port, caster.kind == SourceKind::kNtrips, timeoutMs, stop);
    if (!open.stream) {
      *error = "The caster cannot be reached: " + open.error + ".";
      return std::nullopt;
    }
    if (!open.stream->Write(BuildNtripRequest(caster, version2, true))) {
      *error = "The request could not be sent (" + open.stream->Error() + ").";
      return std::nullopt;
    }
    ResponseHeadParser head;
    ChunkedDecoder chunked;
    std::string body;
    bool headDone = false, retry = false;
    char buffer[8192];
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (stop != nullptr && stop->load()) {
        *error = "Stopped.";
        return std::nullopt;
      }
      // The short wait lets the loop look at stop and the deadline about five times a second. A
      // time-out gives 0 bytes and the loop goes on.
      const long n = open.stream->Read(buffer, sizeof buffer, 200);
      if (n < 0) break;  // the caster closed: the table is complete
      std::string_view input(buffer, static_cast<size_t>(n));
      if (!headDone) {
        // Feed gets a pointer to the view so that it can move it past the head. What is left in
        // input then belongs to the body.
        const ResponseKind kind = head.Feed(&input);
        if (kind == ResponseKind::kIncomplete) continue;
        headDone = true;
        if (kind == ResponseKind::kUnauthorized) {
          *error =
              "The caster refused the login for its source table (401). Check the user name and password.";
          return std::nullopt;
        }
        if (kind != ResponseKind::kSourceTable && kind != ResponseKind::kData) {
          // Another kind of answer to a 2.0 request may come from a server that knows just 1.0, so
          // the next round asks again in that form. A refused login has already returned above,
          // without a second try.
          if (version2) {
            retry = true;
            break;
          }
          *error =
              "The server does not answer as an NTRIP caster (" + std::string(ResponseKindName(kind)) + ").";
          return std::nullopt;
        }
      }
      if (head.Head().chunked) {
        if (chunked.Feed(input, &body) != ChunkedDecoder::Status::kMore) break;
      } else {
        body.append(input);
      }
      // Checked before the end marker, so a body that has passed the limit is refused even if its
      // last bytes complete the table.
      if (body.size() > kMaxSourceTableBytes) {
        *error = "The caster's source table is longer than " + std::to_string(kMaxSourceTableBytes >> 20) +
                 " MB; it was not read.";
        return std::nullopt;
      }
      // The marker ends the reading even if the caster keeps the connection open. The whole body
      // is searched because the word may be split between two reads.
      if (body.find("ENDSOURCETABLE") != std::string::npos) break;
      if (head.Head().contentLength && body.size() >= *head.Head().contentLength) break;
    }
    if (retry) continue;
    if (!headDone) {
      *error = "The caster did not answer within " + std::to_string(timeout.count()) + " s.";
      return std::nullopt;
    }
    return body;
  }
  // Reached when a kNtrips caster gave another kind of answer to the 2.0 request: retry is set,
  // and the loop then stops before 1.0.
  if (error->empty()) *error = "The server does not answer as an NTRIP caster.";
  return std::nullopt;
}

SourceTableResult LoadSourceTable(const SourceSpec& caster, const std::filesystem::path& cacheFolder,
                                  std::chrono::seconds timeout, const std::atomic<bool>* stop) {
  SourceTableResult result;
  const std::filesystem::path file = SourceTableCacheFile(cacheFolder, caster);
  if (auto text = FetchSourceTableText(caster, &result.error, timeout, stop)) {
    result.ok = true;
    result.fetchedAt = std::time(nullptr);
    Parse(*text, &result.stations);
    // Errors of the cache folder and the rename are dropped: the fetched table is returned even
    // when it cannot be kept.
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder, ignored);
    // The text goes to a second file that then replaces the old one by rename, so a reader does
    // not meet a half-written table under the real name. The inner block closes the stream, and so
    // flushes it, before the rename.
    const std::filesystem::path temporary = file.string() + ".new";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << result.fetchedAt << "\n" << *text;
    }
    std::filesystem::rename(temporary, file, ignored);
    return result;
  }
  SourceTableResult cached = CachedSourceTable(caster, cacheFolder);
  cached.error = result.error;
  return cached;
}

SourceTableResult CachedSourceTable(const SourceSpec& caster, const std::filesystem::path& cacheFolder) {
  SourceTableResult result;
  std::ifstream in(SourceTableCacheFile(cacheFolder, caster), std::ios::binary);
  std::string firstLine;
  // A missing or empty file leaves ok false.
  if (!in || !std::getline(in, firstLine)) return result;
  std::stringstream rest;
  rest << in.rdbuf();
  result.ok = true;
  result.fromCache = true;
  result.fetchedAt = static_cast<std::time_t>(std::atoll(firstLine.c_str()));
  Parse(rest.str(), &result.stations);
  return result;
}

// The first record with this mount point decides, and a flag other than 0 counts as yes.
std::optional<bool> StationWantsGga(const StationList& stations, const std::string& mountPoint) {
  for (int i = 0; i < stations.Count(); ++i)
    if (const StationRecord* station = stations.Get(i); station->mountPoint == mountPoint)
      return station->nmea != 0;
  return std::nullopt;
}

std::optional<bool> CachedStationWantsGga(const SourceSpec& source,
                                          const std::filesystem::path& cacheFolder) {
  if (!source.IsNtrip()) return std::nullopt;
  const SourceTableResult table = CachedSourceTable(source, cacheFolder);
  if (!table.ok) return std::nullopt;
  return StationWantsGga(table.stations, source.mountPoint);
}

}  // namespace corrections
