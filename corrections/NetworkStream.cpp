/*
 * Opens a TCP connection, optionally wraps it in TLS, and hands it back as a byte stream.
 * OpenNetworkStream first connects a non-blocking socket; for TLS it then loads the trusted
 * authorities and runs the handshake, which also verifies the certificate. The socket stays
 * non-blocking, so both stream classes wait with poll before or between transfers. Until a stream
 * object exists, each failure path releases what was acquired; afterwards the stream's destructor
 * does. Both setup loops wait in short slices so that the stop flag is noticed.
 */
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "corrections/ByteStream.h"

namespace corrections {
namespace {

// Above 0 means ready, which includes an error or hang-up that the next call on the socket will
// report; 0 means the time ran out. A wait interrupted by a signal starts again with the full
// timeout.
int WaitFd(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int r;
  do r = poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r;
}

// Owns the socket and closes it on destruction.
class TcpStream : public ByteStream {
 public:
  explicit TcpStream(int fd) : fd_(fd) {}
  ~TcpStream() override { close(fd_); }

  // Returns the number of bytes read, 0 when nothing came in time, or -1 with error_ set when the
  // connection ended. A caller can go on reading after 0 but not after -1.
  long Read(char* buffer, size_t size, int timeoutMs) override {
    if (WaitFd(fd_, POLLIN, timeoutMs) <= 0) return 0;
    const ssize_t n = recv(fd_, buffer, size, 0);
    if (n > 0) return n;
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    error_ = n == 0 ? "the other side closed the connection" : std::string(std::strerror(errno));
    return -1;
  }
  // Loops because send may take just part of the bytes. The 5 seconds apply to each wait, not to
  // the whole call, and after false some of the bytes may already have gone out.
  bool Write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      if (WaitFd(fd_, POLLOUT, 5000) <= 0) {
        error_ = "the connection does not take data";
        return false;
      }
      // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
      // process by default.
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) {
        error_ = std::strerror(errno);
        return false;
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Owns the session, the credentials and the socket. The session refers to the credentials and
// sends its closing alert through the socket, so it is released before either of them.
class TlsStream : public ByteStream {
 public:
  TlsStream(int fd, gnutls_session_t session, gnutls_certificate_credentials_t credentials)
      : fd_(fd), session_(session), credentials_(credentials) {}
  ~TlsStream() override {
    // Announces the end of our data without waiting for the other side's answer.
    gnutls_bye(session_, GNUTLS_SHUT_WR);
    gnutls_deinit(session_);
    gnutls_certificate_free_credentials(credentials_);
    close(fd_);
  }
  long Read(char* buffer, size_t size, int timeoutMs) override {
    // gnutls may hold decrypted bytes from an earlier record. Poll cannot see those, so waiting on
    // the socket first could stall although data is ready.
    if (gnutls_record_check_pending(session_) == 0 && WaitFd(fd_, POLLIN, timeoutMs) <= 0) return 0;
    const ssize_t n = gnutls_record_recv(session_, buffer, size);
    if (n > 0) return n;
    // The socket was readable but did not yet hold a complete record, so this counts as no data
    // for now.
    if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED) return 0;
    error_ = n == 0 ? "the other side closed the connection" : gnutls_strerror(static_cast<int>(n));
    return -1;
  }
  bool Write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = gnutls_record_send(session_, bytes.data() + done, bytes.size() - done);
      // done has not moved, so the next round offers the same bytes again, as gnutls requires
      // after an interrupted send.
      if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED) {
        if (WaitFd(fd_, POLLOUT, 5000) <= 0) {
          error_ = "the connection does not take data";
          return false;
        }
        continue;
      }
      if (n < 0) {
        error_ = gnutls_strerror(static_cast<int>(n));
        return false;
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  gnutls_session_t session_;
  gnutls_certificate_credentials_t credentials_;
};

bool Stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(); }

// Tries the addresses in the order the lookup gave them and returns the first connected socket, or
// -1 with *error set. The time limit starts after the lookup and is shared by the addresses, not
// granted to each.
int ConnectTcp(const std::string& host, int port, int timeoutMs, const std::atomic<bool>* stop,
               std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int lookup = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) {
    *error = "the host name " + host + " is not known (" + gai_strerror(lookup) + ")";
    return -1;
  }
  std::string last = "no address";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int result = -1;
  for (addrinfo* a = found; a != nullptr && result < 0 && !Stopped(stop); a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // A non-blocking connect normally reports EINPROGRESS; the outcome is collected below.
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      last = std::strerror(errno);
      close(fd);
      continue;
    }
    bool done = false;
    while (!done && !Stopped(stop) && std::chrono::steady_clock::now() < deadline) {
      if (WaitFd(fd, POLLOUT, 100) > 0) done = true;
    }
    int soError = 0;
    socklen_t length = sizeof soError;
    // A writable socket means just that the attempt is over; SO_ERROR tells whether it succeeded.
    if (done && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 && soError == 0) {
      const int one = 1;
      // Small writes go out at once instead of being held back to be merged with later ones.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      result = fd;
    } else {
      last = done ? std::strerror(soError) : "no answer within " + std::to_string(timeoutMs / 1000) + " s";
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (result < 0) *error = host + ":" + std::to_string(port) + " cannot be reached (" + last + ")";
  return result;
}

// The authorities a caster's certificate may come from: the system's, or instead those of
// the file SSL_CERT_FILE names (as OpenSSL and curl read it), for a caster whose
// certificate comes from an authority of its own.
bool TrustAuthorities(gnutls_certificate_credentials_t credentials, std::string* error) {
  const char* file = std::getenv("SSL_CERT_FILE");
  if (file == nullptr || *file == '\0') {
    gnutls_certificate_set_x509_system_trust(credentials);
    return true;
  }
  const int count = gnutls_certificate_set_x509_trust_file(credentials, file, GNUTLS_X509_FMT_PEM);
  // The count is the number of certificates loaded, so 0 is a readable file without any, and a
  // negative value is a gnutls error.
  if (count > 0) return true;
  *error = std::string("the trusted certificates of SSL_CERT_FILE (") + file + ") cannot be used (" +
           (count < 0 ? gnutls_strerror(count) : "it holds none") + ")";
  return false;
}

// Why a certificate was refused, in words; gnutls's own text for causes not named here.
std::string RefusalCauses(unsigned status) {
  struct Cause {
    unsigned bit;
    const char* words;
  };
  static constexpr Cause kCauses[] = {
      {GNUTLS_CERT_SIGNER_NOT_FOUND, "it comes from an unknown authority"},
      {GNUTLS_CERT_UNEXPECTED_OWNER, "it is made out for another host name"},
      {GNUTLS_CERT_EXPIRED, "it has expired"},
      {GNUTLS_CERT_NOT_ACTIVATED, "it is not valid yet"},
      {GNUTLS_CERT_REVOKED, "it was revoked"},
      {GNUTLS_CERT_INSECURE_ALGORITHM, "it is signed with an insecure algorithm"},
  };
  // Several bits can be set at once, and their texts are joined with "; ".
  std::string text;
  for (const Cause& cause : kCauses)
    if ((status & cause.bit) != 0) text += (text.empty() ? "" : "; ") + std::string(cause.words);
  if (!text.empty()) return text;
  // gnutls allocates this text, so it is freed here after copying. Its closing full stop is
  // trimmed because the caller puts the text in parentheses.
  gnutls_datum_t printed{};
  gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &printed, 0);
  text.assign(reinterpret_cast<const char*>(printed.data), printed.size);
  gnutls_free(printed.data);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

}  // namespace

OpenResult OpenNetworkStream(const std::string& host, int port, bool tls, int timeoutMs,
                             const std::atomic<bool>* stop) {
  OpenResult result;
  const int fd = ConnectTcp(host, port, timeoutMs, stop, &result.error);
  if (fd < 0) return result;
  if (!tls) {
    result.stream = std::make_unique<TcpStream>(fd);
    return result;
  }
  gnutls_certificate_credentials_t credentials = nullptr;
  gnutls_session_t session = nullptr;
  gnutls_certificate_allocate_credentials(&credentials);
  if (!TrustAuthorities(credentials, &result.error)) {
    // An unusable authority file counts as a trust failure too, before any handshake is tried.
    result.untrusted = true;
    gnutls_certificate_free_credentials(credentials);
    close(fd);
    return result;
  }
  gnutls_init(&session, GNUTLS_CLIENT | GNUTLS_NONBLOCK);
  // Tells the server which host is wanted, so that one serving several names can present the
  // matching certificate.
  gnutls_server_name_set(session, GNUTLS_NAME_DNS, host.data(), host.size());
  gnutls_set_default_priority(session);
  gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
  // Makes the handshake itself check the chain and the host name. Without it, gnutls would
  // complete the handshake without verifying the certificate.
  gnutls_session_set_verify_cert(session, host.c_str(), 0);
  gnutls_transport_set_int(session, fd);
  gnutls_handshake_set_timeout(session, GNUTLS_DEFAULT_HANDSHAKE_TIMEOUT);
  int r;
  // The handshake gets a time limit of its own, so connecting and handshaking together may take
  // twice timeoutMs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    r = gnutls_handshake(session);
    // gnutls tells whether it stopped while reading or writing, which decides what to wait for.
    if (r == GNUTLS_E_AGAIN || r == GNUTLS_E_INTERRUPTED)
      WaitFd(fd, gnutls_record_get_direction(session) ? POLLOUT : POLLIN, 100);
  } while ((r == GNUTLS_E_AGAIN || r == GNUTLS_E_INTERRUPTED) && !Stopped(stop) &&
           std::chrono::steady_clock::now() < deadline);
  if (r < 0) {
    if (r == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
      result.untrusted = true;
      result.error = "the certificate of " + host + " is not trusted (" +
                     RefusalCauses(gnutls_session_get_verify_cert_status(session)) + ")";
    } else {
      result.error = "the TLS handshake with " + host + " failed (" +
                     (r == GNUTLS_E_AGAIN ? std::string("no answer") : std::string(gnutls_strerror(r))) + ")";
    }
    gnutls_deinit(session);
    gnutls_certificate_free_credentials(credentials);
    close(fd);
    return result;
  }
  // From here the stream owns the socket, session and credentials, and nothing may release them
  // separately.
  result.stream = std::make_unique<TlsStream>(fd, session, credentials);
  return result;
}

}  // namespace corrections
