/*
 * Reads one request as a state machine, byte by byte, and stops at its last byte or at the first
 * fault. Feed gives each byte to the current phase; the end of the head runs ParseHead, which
 * picks a body of known length, chunks or no body. Chunks cycle through size line, data and
 * closing CRLF until a size of zero leads to the trailer. head_ is the line buffer of all these
 * phases except the data ones, so each must leave it empty for the next. After Complete or Failed
 * nothing more is taken until Reset.
 */
#include "web/HttpRequestParser.h"

#include <algorithm>
#include <cctype>

namespace web {

namespace {

constexpr size_t kMaxChunkLine = 1024;  // a size in hex with extensions; a trailer line

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Run after every added byte, so looking at the last four is enough; the size test keeps n - 4
// from wrapping.
bool EndsWithBlankLine(const std::string& text) {
  size_t n = text.size();
  return n >= 4 && text.compare(n - 4, 4, "\r\n\r\n") == 0;
}

}  // namespace

// Makes the parser ready for another request; the limits stay as they are.
void HttpRequestParser::Reset() {
  state_ = State::Incomplete;
  phase_ = Phase::Head;
  started_ = false;
  expectsContinue_ = false;
  failStatus_ = 0;
  failReason_.clear();
  head_.clear();
  remaining_ = 0;
  request_ = HttpRequest{};
}

// Returns false so that a caller can fail and leave in one statement. Leaving Incomplete is what
// ends Feed's loop.
bool HttpRequestParser::Fail(int status, std::string reason) {
  state_ = State::Failed;
  failStatus_ = status;
  failReason_ = std::move(reason);
  return false;
}

// Returns how many bytes were used, including one that caused a failure. Whatever lies beyond
// belongs to the next request and must be fed again after Reset.
size_t HttpRequestParser::Feed(std::string_view data) {
  size_t taken = 0;
  while (taken < data.size() && state_ == State::Incomplete) {
    char c = data[taken++];
    switch (phase_) {
      case Phase::Head:
        // Empty lines before a request are allowed (and skipped), as after a body's CRLF.
        if (head_.empty() && (c == '\r' || c == '\n')) break;
        // Set only here, so the empty lines skipped above do not count as the start of a request.
        started_ = true;
        // Tested before the byte is added, so the head never grows beyond the limit.
        if (head_.size() >= limits_.maxHeadBytes) {
          Fail(431, "the request's headers are too long");
          break;
        }
        head_ += c;
        if (EndsWithBlankLine(head_)) ParseHead();
        break;
      case Phase::Body:
        // remaining_ is at least 1 in this phase, as a length of 0 goes straight to Done. A
        // refused byte is not counted down.
        if (AppendBody(c) && --remaining_ == 0) phase_ = Phase::Done;
        break;
      case Phase::ChunkSize:
        if (head_.size() >= kMaxChunkLine) {
          Fail(400, "a chunk size line is too long");
          break;
        }
        head_ += c;
        if (c == '\n') TakeChunkSizeLine();
        break;
      case Phase::ChunkData:
        if (AppendBody(c) && --remaining_ == 0) phase_ = Phase::ChunkDataEnd;
        break;
      case Phase::ChunkDataEnd:
        // The buffer's length picks the expected byte: '\r' at 0, '\n' at 1. This works only
        // because the size line was cleared before the data began.
        if (c != "\r\n"[head_.size()]) {
          Fail(400, "a chunk does not end with CRLF");
          break;
        }
        head_ += c;
        if (head_.size() == 2) {
          head_.clear();
          phase_ = Phase::ChunkSize;
        }
        break;
      case Phase::Trailer:
        if (head_.size() >= kMaxChunkLine) {
          Fail(431, "a trailer line is too long");
          break;
        }
        head_ += c;
        if (c == '\n') {
          // An empty line ends the request. For "0\r\n\r\n", with no trailer fields, that is the
          // second CRLF.
          if (head_ == "\r\n") phase_ = Phase::Done;
          head_.clear();  // trailer fields are read and dropped
        }
        break;
      case Phase::Done:
        break;
    }
    // Every way to the end passes here, and the loop then stops before it touches the next
    // request's first byte.
    if (phase_ == Phase::Done && state_ == State::Incomplete) state_ = State::Complete;
  }
  return taken;
}

// The announced sizes are checked before any data is read; this holds the same limit again at the
// point where the body grows.
bool HttpRequestParser::AppendBody(char c) {
  if (request_.body.size() >= limits_.maxBody)
    return Fail(413, "the request body is over " + std::to_string(limits_.maxBody) + " bytes");
  request_.body += c;
  return true;
}

// Runs once, when the blank line has arrived. The lines are views into head_, so what is kept must
// be copied before head_ is cleared. On failure request_ may be partly filled.
bool HttpRequestParser::ParseHead() {
  std::string_view head(head_);
  head.remove_suffix(2);  // the blank line's CRLF; every line below ends with CRLF
  std::vector<std::string_view> lines;
  while (!head.empty()) {
    size_t end = head.find("\r\n");
    if (end == std::string_view::npos) return Fail(400, "a header line does not end with CRLF");
    lines.push_back(head.substr(0, end));
    head.remove_prefix(end + 2);
  }
  if (lines.empty()) return Fail(400, "no request line");

  // METHOD SP target SP HTTP/1.x
  std::string_view line = lines[0];
  size_t space1 = line.find(' ');
  size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
  // Exactly two spaces are accepted; a third would leave it open where the target ends.
  if (space2 == std::string_view::npos || line.find(' ', space2 + 1) != std::string_view::npos)
    return Fail(400, "malformed request line");
  std::string_view method = line.substr(0, space1);
  std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
  std::string_view version = line.substr(space2 + 1);
  if (method.empty() || !std::all_of(method.begin(), method.end(), IsTokenChar))
    return Fail(400, "malformed method");
  if (target.empty() || target[0] != '/') return Fail(400, "the target must be a path");
  if (std::any_of(target.begin(), target.end(), [](char c) { return c <= ' ' || c == 0x7f; }))
    return Fail(400, "malformed target");
  if (version == "HTTP/1.0")
    request_.http10 = true;
  else if (version != "HTTP/1.1")
    return Fail(505, "only HTTP/1.1 and HTTP/1.0 are served");
  request_.method = std::string(method);
  request_.target = std::string(target);
  size_t question = target.find('?');
  // The path keeps its percent escapes as sent; only the query is decoded. Without a '?' the whole
  // target is the path.
  request_.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request_.params = ParseQuery(target.substr(question + 1));

  // The request line is not counted as a header.
  if (lines.size() - 1 > limits_.maxHeaders) return Fail(431, "too many headers");
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view header = lines[i];
    size_t colon = header.find(':');
    // A folded line (starting with white space) or a name with spaces is refused rather
    // than guessed at: two readers that guess differently disagree on the request.
    if (colon == 0 || colon == std::string_view::npos) return Fail(400, "malformed header line");
    std::string_view name = header.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return Fail(400, "malformed header name");
    std::string_view value = Trim(header.substr(colon + 1));
    // Lines were split at CRLF pairs only, so a lone CR or LF can still be inside a value.
    if (std::any_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == 0; }))
      return Fail(400, "malformed header value");
    request_.headers.emplace_back(std::string(name), std::string(value));
  }

  // Framing: chunked or a Content-Length, never both and never two lengths.
  size_t encodings = request_.HeaderCount("Transfer-Encoding");
  size_t lengths = request_.HeaderCount("Content-Length");
  expectsContinue_ = EqualsIgnoringCase(request_.Header("Expect"), "100-continue");
  // From here on the views in lines are no longer valid, and the chunk phases find an empty
  // buffer.
  head_.clear();
  if (encodings > 0) {
    if (lengths > 0) return Fail(400, "both Transfer-Encoding and Content-Length");
    if (encodings > 1 || !EqualsIgnoringCase(request_.Header("Transfer-Encoding"), "chunked"))
      return Fail(501, "only the chunked transfer encoding is understood");
    phase_ = Phase::ChunkSize;
    return true;
  }
  if (lengths > 1) return Fail(400, "more than one Content-Length");
  if (lengths == 1) {
    std::string text = request_.Header("Content-Length");
    // Nineteen digits always fit in 64 bits (the largest value is about 1.8 * 10^19), so stoull
    // below cannot overflow; twenty might not.
    if (text.empty() || text.size() > 19 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Fail(text.size() > 19 ? 413 : 400, "malformed Content-Length");
    remaining_ = std::stoull(text);
    if (remaining_ > limits_.maxBody)
      return Fail(413, "the request body is over " + std::to_string(limits_.maxBody) + " bytes");
  }
  // Without a Content-Length remaining_ is still 0 from Reset, so the request ends with its head.
  phase_ = remaining_ > 0 ? Phase::Body : Phase::Done;
  return true;
}

// Turns a line such as "2;x=y\r\n" into the size 2 and picks the next phase. A line ended by a
// bare LF is refused.
bool HttpRequestParser::TakeChunkSizeLine() {
  std::string_view line(head_);
  if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") return Fail(400, "malformed chunk size");
  line.remove_suffix(2);
  line = line.substr(0, line.find(';'));  // chunk extensions are ignored
  line = Trim(line);
  size_t size = 0, digits = 0;
  for (char c : line) {
    // stoi throws on a character that is not a digit, so isxdigit must come first.
    int value = std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
    if (value < 0) return Fail(400, "malformed chunk size");
    // Checked before multiplying, so size cannot overflow: with a limit of 10, "ff" stops at its
    // second digit because 15 is already over. The digit count bounds a run of leading zeros.
    if (size > limits_.maxBody || ++digits > 16)
      return Fail(413, "the request body is over " + std::to_string(limits_.maxBody) + " bytes");
    size = size * 16 + size_t(value);
  }
  if (digits == 0) return Fail(400, "malformed chunk size");
  // The limit covers all chunks together: 5 bytes held plus a chunk of 6 makes 11, over a limit of
  // 10.
  if (request_.body.size() + size > limits_.maxBody)
    return Fail(413, "the request body is over " + std::to_string(limits_.maxBody) + " bytes");
  head_.clear();
  remaining_ = size;
  phase_ = size == 0 ? Phase::Trailer : Phase::ChunkData;
  return true;
}

}  // namespace web
