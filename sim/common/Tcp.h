#pragma once
// Small blocking TCP helpers for the simulators. Connections are made to loopback
// addresses only: a host that does not resolve to 127.0.0.0/8 or ::1 is refused.
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

// A connected socket, or -1 with *why.
int ConnectLoopback(const std::string& host, int port, int timeoutMs, std::string* why);
// A listening socket on 127.0.0.1 (port 0: any free port, see BoundPort), or -1.
int ListenLoopback(int port, std::string* why);
int BoundPort(int fd);

// Waits up to timeoutMs for data; >0 bytes read, 0 at end of stream, -1 on error,
// -2 on time-out.
int ReadWithTimeout(int fd, char* buffer, size_t size, int timeoutMs);
bool WriteAll(int fd, std::string_view bytes);

// Base64 of Basic logins: libsodium's, padded standard alphabet. Decoding refuses
// anything else (and leaves *out empty then).
std::string Base64Encode(std::string_view bytes);
bool Base64Decode(std::string_view text, std::string* out);

// HTTP/1.1 chunked transfer decoding, fed in pieces.
class ChunkedDecoder {
 public:
  // Appends the decoded bytes to *out; false on malformed input.
  bool Feed(std::string_view bytes, std::string* out);
  bool Finished() const { return finished_; }

 private:
  std::string pending_;
  size_t remaining_ = 0;
  bool inData_ = false;
  bool finished_ = false;
};

}  // namespace sim
