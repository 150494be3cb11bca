#pragma once
// A connection a correction source reads from: a TCP socket, TLS over one, a serial
// port. Reads wait at most their time-out, so the link's thread stays responsive.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "corrections/CorrectionUrl.h"

namespace corrections {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // >0: bytes read; 0: nothing within timeoutMs; -1: closed or failed (Error says why).
  virtual long Read(char* buffer, size_t size, int timeoutMs) = 0;
  virtual bool Write(std::string_view bytes) = 0;
  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

struct OpenResult {
  std::unique_ptr<ByteStream> stream;
  std::string error;       // the cause, in words, when stream is null
  bool untrusted = false;  // TLS: the caster's certificate was refused
};

// TCP to host:port (within timeoutMs, giving up early when *stop is set), with TLS and
// a verified certificate for the host name when tls is set: from an authority the
// system trusts, or one of the file SSL_CERT_FILE names when that is set.
OpenResult OpenNetworkStream(const std::string& host, int port, bool tls, int timeoutMs,
                             const std::atomic<bool>* stop);
// A serial device at its rate.
OpenResult OpenSerialStream(const std::string& path, uint32_t baud);

}  // namespace corrections
