/*
 * Reads a caster's answer incrementally: ResponseHeadParser classifies the head, and
 * ChunkedDecoder unwraps a chunked body. Both keep their stage and partial line between calls, so
 * the input may be cut anywhere. The status line either settles the result at once or leaves a
 * provisional one in pending_, which the headers may still change before the blank line confirms
 * it. The head parser consumes no byte beyond the head, so what remains in the caller's view is
 * the body.
 */
#include "corrections/NtripResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace corrections {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Makes text from the network fit for messages: at most 80 bytes, with control characters replaced
// by '?'.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 80))
    out += (static_cast<unsigned char>(c) >= ' ' && c != 0x7f) ? c : '?';
  return out;
}

}  // namespace

const char* ResponseKindName(ResponseKind kind) {
  switch (kind) {
    case ResponseKind::kIncomplete:
      return "incomplete";
    case ResponseKind::kData:
      return "data";
    case ResponseKind::kSourceTable:
      return "source table";
    case ResponseKind::kUnauthorized:
      return "unauthorized";
    case ResponseKind::kNotFound:
      return "not found";
    case ResponseKind::kHttpError:
      return "HTTP error";
    case ResponseKind::kWebPage:
      return "web page";
    case ResponseKind::kNotNtrip:
      return "not NTRIP";
    case ResponseKind::kHeadTooLong:
      return "head too long";
  }
  return "?";
}

// Fixes the result; further calls to Feed return it without consuming input.
void ResponseHeadParser::Finish(ResponseKind kind) {
  head_.kind = kind;
  stage_ = Stage::kDone;
  line_.clear();
}

void ResponseHeadParser::StatusLine(std::string_view line) {
  if (StartsWith(line, "ICY 200")) {
    head_.status = 200;
    head_.reason = "OK";
    // The data starts right after the status line: a caster that waits for the
    // rover's GGA sends nothing more until then. Headers some casters add after it are
    // text the RTCM 3 framer skips.
    Finish(ResponseKind::kData);
    return;
  }
  if (StartsWith(line, "SOURCETABLE 200")) {
    head_.status = 200;
    head_.reason = "OK";
    // Held back until the blank line, so that the header lines are not handed on as part of the
    // table.
    pending_ = ResponseKind::kSourceTable;
    stage_ = Stage::kHeaderLines;
    return;
  }
  // In "HTTP/1.1 200 OK" the space is at index 8 and the status at 9 to 11; the length check keeps
  // those reads inside the line.
  if (StartsWith(line, "HTTP/1.") && line.size() >= 12 && line[8] == ' ') {
    int status = 0;
    const auto [end, ec] = std::from_chars(line.data() + 9, line.data() + 12, status);
    // All three characters must be digits of the number: "20x" stops early and is refused, and
    // "-99" falls below 100.
    if (ec == std::errc() && end == line.data() + 12 && status >= 100 && status <= 999) {
      head_.http = true;
      head_.status = status;
      head_.reason = Printable(Trim(line.substr(12)));
      pending_ = status == 200   ? ResponseKind::kData
                 : status == 401 ? ResponseKind::kUnauthorized
                 : status == 404 ? ResponseKind::kNotFound
                                 : ResponseKind::kHttpError;
      stage_ = Stage::kHeaderLines;
      return;
    }
  }
  const std::string lower = Lower(line.substr(0, 64));
  if (lower.find("<html") != std::string::npos || lower.find("<!doctype") != std::string::npos) {
    Finish(ResponseKind::kWebPage);
    return;
  }
  Finish(ResponseKind::kNotNtrip);
}

void ResponseHeadParser::HeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  // A line without a colon is skipped rather than failing the answer.
  if (colon == std::string_view::npos) return;
  const std::string name = Lower(Trim(line.substr(0, colon)));
  const std::string value = Lower(Trim(line.substr(colon + 1)));
  if (name == "content-type") {
    // Drops parameters: "text/html; charset=utf-8" becomes "text/html". Without a semicolon the
    // whole value is kept.
    head_.contentType = std::string(Trim(std::string_view(value).substr(0, value.find(';'))));
  } else if (name == "transfer-encoding") {
    head_.chunked = value.find("chunked") != std::string::npos;
  } else if (name == "content-length") {
    uint64_t length = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // A length that is not entirely a number, or does not fit 64 bits, is ignored.
    if (ec == std::errc() && end == value.data() + value.size()) head_.contentLength = length;
  }
}

ResponseKind ResponseHeadParser::Feed(std::string_view* input) {
  while (stage_ != Stage::kDone && !input->empty()) {
    const char c = input->front();
    input->remove_prefix(1);
    // Counts the whole head including line ends, so neither one endless line nor endless headers
    // can grow memory.
    if (++headBytes_ > kMaxHead) {
      Finish(ResponseKind::kHeadTooLong);
      break;
    }
    if (c != '\n') {
      line_ += c;
      // A first line this long that starts as no caster's answer is garbage: stop
      // reading it here, at the same byte however the input was cut.
      if (stage_ == Stage::kStatusLine && line_.size() == kDecideAfter && !StartsWith(line_, "ICY") &&
          !StartsWith(line_, "SOURCETABLE") && !StartsWith(line_, "HTTP/1.")) {
        const std::string line = line_;
        StatusLine(line);
      }
      continue;
    }
    std::string_view line = line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Copied because line is a view into line_, which is cleared next for the following line.
    const std::string whole(line);
    line_.clear();
    if (stage_ == Stage::kStatusLine) {
      StatusLine(whole);
    } else if (whole.empty()) {
      // The content type refines a 200 answer alone: an HTML page sent with 401 stays
      // unauthorized.
      ResponseKind kind = pending_;
      if (kind == ResponseKind::kData && head_.contentType == "gnss/sourcetable")
        kind = ResponseKind::kSourceTable;
      if (kind == ResponseKind::kData && head_.contentType == "text/html") kind = ResponseKind::kWebPage;
      Finish(kind);
    } else {
      HeaderLine(whole);
    }
  }
  return stage_ == Stage::kDone ? head_.kind : ResponseKind::kIncomplete;
}

// For a connection that closed before the blank line. A source table or an error status already
// tells enough and is accepted, but a pending data answer stays incomplete, as does an unfinished
// status line.
ResponseKind ResponseHeadParser::End() {
  if (stage_ == Stage::kHeaderLines && pending_ != ResponseKind::kData) Finish(pending_);
  return stage_ == Stage::kDone ? head_.kind : ResponseKind::kIncomplete;
}

// Appends the decoded bytes to *out. For "3\r\nabc\r\n0\r\n\r\n" it reads size 3, copies "abc",
// takes the line end, reads size 0 and ends at the blank trailer line. Input after the end is
// ignored, and bytes decoded before an error stay in *out.
ChunkedDecoder::Status ChunkedDecoder::Feed(std::string_view input, std::string* out) {
  constexpr size_t kMaxSizeLine = 64;
  while (!input.empty() && stage_ != Stage::kEnd && stage_ != Stage::kError) {
    switch (stage_) {
      case Stage::kSize: {
        const char c = input.front();
        input.remove_prefix(1);
        if (c != '\n') {
          if (line_.size() >= kMaxSizeLine) {
            stage_ = Stage::kError;
            break;
          }
          line_ += c;
          break;
        }
        std::string_view line = line_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Cuts off a chunk extension: "1a;x=1" leaves "1a", which is 26 bytes.
        line = line.substr(0, line.find(';'));
        line = Trim(line);
        uint64_t size = 0;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
        line_.clear();
        // Refuses an empty size, trailing characters, and a number too large for 64 bits.
        if (line.empty() || ec != std::errc() || end != line.data() + line.size()) {
          stage_ = Stage::kError;
          break;
        }
        left_ = size;
        stage_ = size == 0 ? Stage::kTrailer : Stage::kData;
        break;
      }
      case Stage::kData: {
        // A chunk may span several calls; left_ carries the remainder over to the next one.
        const size_t take = static_cast<size_t>(std::min<uint64_t>(left_, input.size()));
        out->append(input.substr(0, take));
        input.remove_prefix(take);
        left_ -= take;
        if (left_ == 0) stage_ = Stage::kDataEnd;
        break;
      }
      case Stage::kDataEnd: {
        const char c = input.front();
        input.remove_prefix(1);
        // The carriage return is remembered in line_, since its newline may arrive in the next
        // call. A newline alone is accepted, a second carriage return is not.
        if (c == '\r' && line_.empty()) {
          line_ = "\r";
        } else if (c == '\n') {
          line_.clear();
          stage_ = Stage::kSize;
        } else {
          stage_ = Stage::kError;
        }
        break;
      }
      case Stage::kTrailer: {
        const char c = input.front();
        input.remove_prefix(1);
        // Limits the trailer as a whole, across its lines.
        if (++trailerBytes_ > 8192) {
          stage_ = Stage::kError;
          break;
        }
        if (c != '\n') {
          line_ += c;
          // Trailer text is not used, so a long line is shortened. Two bytes are kept so that it
          // cannot pass for an empty line or a lone carriage return, which would end the body.
          if (line_.size() > 1024) line_.erase(0, line_.size() - 2);
          break;
        }
        const bool empty = line_.empty() || line_ == "\r";
        line_.clear();
        if (empty) stage_ = Stage::kEnd;
        break;
      }
      default:
        break;
    }
  }
  return stage_ == Stage::kEnd ? Status::kEnd : stage_ == Stage::kError ? Status::kError : Status::kMore;
}

}  // namespace corrections
