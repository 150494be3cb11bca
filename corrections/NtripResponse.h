#pragma once
// The head of a caster's answer, read incrementally and bounded: "ICY 200 OK" (NTRIP
// 1.0 data), "SOURCETABLE 200 OK" (1.0 table), or an HTTP/1.x status line with headers
// (2.0: data, a table as Content-Type gnss/sourcetable, 401, 404, other errors).
// Anything else is not a caster. The bytes after the head are the body, left in the
// caller's input; the result depends only on the bytes, not on how they were cut.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corrections {

enum class ResponseKind {
  kIncomplete,    // more bytes needed
  kData,          // the stream follows (ICY 200, or HTTP 200 that is not a table)
  kSourceTable,   // a source table follows instead of data
  kUnauthorized,  // 401: login refused
  kNotFound,      // 404: no such mount point
  kHttpError,     // another HTTP status
  kWebPage,       // an HTML page without a caster's status line
  kNotNtrip,      // anything else: garbage
  kHeadTooLong,   // the head did not end within kMaxHead bytes
};

struct ResponseHead {
  ResponseKind kind = ResponseKind::kIncomplete;
  int status = 0;           // HTTP status, 200 for ICY and SOURCETABLE
  std::string reason;       // the status line's text after the code, cut to 80 bytes
  bool http = false;        // an HTTP/1.x answer (NTRIP 2.0), else 1.0
  bool chunked = false;     // Transfer-Encoding: chunked
  std::string contentType;  // lower case, without parameters
  std::optional<uint64_t> contentLength;
};

const char* ResponseKindName(ResponseKind kind);

class ResponseHeadParser {
 public:
  static constexpr size_t kMaxHead = 8192;
  static constexpr size_t kDecideAfter = 64;  // bytes of a first line that tell garbage

  // Takes head bytes from the front of *input; once the result is not kIncomplete,
  // *input starts at the body and further calls return the same result.
  ResponseKind Feed(std::string_view* input);
  // The connection closed before the head ended: a refusal whose status line came whole
  // still counts (RTKLIB's caster answers a wrong login with a bare "HTTP/1.0 401
  // Unauthorized" line and hangs up); anything else stays kIncomplete.
  ResponseKind End();
  const ResponseHead& Head() const { return head_; }
  void Reset() { *this = ResponseHeadParser(); }

 private:
  enum class Stage { kStatusLine, kHeaderLines, kDone };
  // One whole line, without its line end.
  void StatusLine(std::string_view line);
  void HeaderLine(std::string_view line);
  void Finish(ResponseKind kind);

  Stage stage_ = Stage::kStatusLine;
  std::string line_;
  size_t headBytes_ = 0;
  ResponseKind pending_ = ResponseKind::kIncomplete;  // the kind once the headers end
  ResponseHead head_;
};

// A chunked HTTP body to its data, incrementally and bounded (a size line of at most
// 64 bytes with its extensions; trailers of at most kMaxHead).
class ChunkedDecoder {
 public:
  enum class Status { kMore, kEnd, kError };
  // Appends the data of *input to *out; the body's end or a malformed size line stops it.
  Status Feed(std::string_view input, std::string* out);

 private:
  enum class Stage { kSize, kData, kDataEnd, kTrailer, kEnd, kError };
  Stage stage_ = Stage::kSize;
  std::string line_;
  uint64_t left_ = 0;
  size_t trailerBytes_ = 0;
};

}  // namespace corrections
