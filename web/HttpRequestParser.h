#pragma once
// Reads one HTTP/1.1 request from the bytes of a connection as they come, within fixed
// bounds: the request line and headers, and a body framed by Content-Length or chunked,
// either way no longer than the body limit. A request over a bound fails at the byte that
// crosses it, so nothing beyond the limits is ever kept.
#include <cstddef>
#include <string>
#include <string_view>

#include "web/HttpMessage.h"

namespace web {

struct HttpLimits {
  size_t maxHeadBytes = 16 * 1024;  // request line and headers together
  size_t maxHeaders = 100;
  size_t maxBody = 64 * 1024;
};

class HttpRequestParser {
 public:
  enum class State { Incomplete, Complete, Failed };

  explicit HttpRequestParser(HttpLimits limits = {}) : limits_(limits) {}

  // Takes bytes from `data` up to the end of one request; returns how many it took (the
  // rest belongs to the next request). Takes nothing once complete or failed.
  size_t Feed(std::string_view data);

  State Status() const { return state_; }
  bool Started() const { return started_; }  // a byte of this request has come
  bool HeadDone() const { return phase_ != Phase::Head; }
  // The client waits for "100 Continue" before it sends the body.
  bool ExpectsContinue() const { return expectsContinue_; }
  // When failed: the status to answer with (400, 413, 431, 501, 505) and why.
  int FailStatus() const { return failStatus_; }
  const std::string& FailReason() const { return failReason_; }

  // The request, once complete. Reset() starts on the next one.
  HttpRequest& Request() { return request_; }
  void Reset();

 private:
  enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Done };

  bool Fail(int status, std::string reason);
  bool ParseHead();  // on the whole head: request line, headers, framing
  bool TakeChunkSizeLine();
  bool AppendBody(char c);

  HttpLimits limits_;
  State state_ = State::Incomplete;
  Phase phase_ = Phase::Head;
  bool started_ = false;
  bool expectsContinue_ = false;
  int failStatus_ = 0;
  std::string failReason_;
  std::string head_;      // the head, then the line being read (chunk size, trailer)
  size_t remaining_ = 0;  // of the Content-Length body or of the current chunk
  HttpRequest request_;
};

}  // namespace web
