/*
 * Opens loopback sockets, moves bytes over them with time limits on connecting and reading, and
 * decodes what HTTP puts on top: Base64 and chunked bodies. The socket functions hand out plain
 * descriptors that the caller owns and closes. ChunkedDecoder alone keeps state between calls,
 * because a chunk can be split anywhere across reads.
 */
#include "sim/common/Tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {
namespace {
bool IsLoopback(const sockaddr* a) {
  if (a->sa_family == AF_INET) {
    uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
    return (ip >> 24) == 127;
  }
  if (a->sa_family == AF_INET6) {
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
    return IN6_IS_ADDR_LOOPBACK(&ip);
  }
  return false;
}
}  // namespace

int ConnectLoopback(const std::string& host, int port, int timeoutMs, std::string* why) {
  if (port <= 0 || port > 65535) {
    *why = "no port";
    return -1;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    *why = "cannot resolve " + host + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  *why = host + " is not a loopback address: the simulator connects to loopback only";
  // Tries the resolved addresses in turn until one connects. The reason set above stands if none
  // is loopback; later failures replace it.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    if (!IsLoopback(a->ai_addr)) continue;
    // Non-blocking, so that connect returns at once and poll below can limit the wait; timeoutMs
    // applies to each address anew.
    int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) continue;
    if (connect(s, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      *why = std::string("connect: ") + std::strerror(errno);
      close(s);
      continue;
    }
    pollfd p{s, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    // A refused connection also wakes poll, so writability alone proves nothing: SO_ERROR holds
    // the outcome.
    if (poll(&p, 1, timeoutMs) != 1 || getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      *why = err ? std::string("connect: ") + std::strerror(err) : "connect: timed out";
      close(s);
      continue;
    }
    // Back to blocking mode, which WriteAll relies on: it would take EAGAIN from a full send
    // buffer as a failure.
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) & ~O_NONBLOCK);
    fd = s;
  }
  freeaddrinfo(found);
  return fd;
}

int ListenLoopback(int port, std::string* why) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *why = std::strerror(errno);
    return -1;
  }
  int one = 1;
  // Lets a restarted simulator bind its port while old connections still linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
    *why = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

// Tells which port the kernel picked after ListenLoopback was given port 0.
int BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
  return ntohs(a.sin_port);
}

int ReadWithTimeout(int fd, char* buffer, size_t size, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int rc = poll(&p, 1, timeoutMs);
  if (rc == 0) return -2;
  // An interrupting signal counts as a time-out, so the caller can just call again.
  if (rc < 0) return errno == EINTR ? -2 : -1;
  ssize_t n = read(fd, buffer, size);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? -2 : -1;
  return static_cast<int>(n);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process. send may take only part of the bytes; the loop sends the rest.
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

bool Base64Decode(std::string_view text, std::string* out) {
  // Room for every full group of four plus a spare three: "Zg==" gets 6 bytes, and the resize
  // below cuts them to 1.
  out->assign(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  // Given an end pointer, libsodium reports where it stopped instead of failing on leftover text,
  // hence the comparison with the end of the input.
  const char* end = nullptr;
  // Padded standard alphabet, no characters ignored: anything else, a missing or
  // misplaced '=' or trailing text is refused.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out->data()), out->size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    out->clear();
    return false;
  }
  out->resize(length);
  return true;
}

// Alternates between a size line and its data. Fed "4\r\nWi" and then "ki\r\n0\r\n", the first
// call outputs "Wi" and keeps remaining_ at 2; the second adds "ki", takes the line end and
// finishes at size 0.
bool ChunkedDecoder::Feed(std::string_view bytes, std::string* out) {
  pending_.append(bytes);
  while (!finished_) {
    if (inData_) {
      size_t take = std::min(remaining_, pending_.size());
      out->append(pending_, 0, take);
      pending_.erase(0, take);
      remaining_ -= take;
      if (remaining_ > 0) return true;
      // The line end after the data may come in a later piece. inData_ stays set with remaining_
      // at 0, so the next call takes no data and checks again.
      if (pending_.size() < 2) return true;
      if (pending_.compare(0, 2, "\r\n") != 0) return false;
      pending_.erase(0, 2);
      inData_ = false;
      continue;
    }
    size_t end = pending_.find("\r\n");
    // An unfinished size line waits for more input, but only below 64 bytes, so a stream without
    // line ends can't grow the buffer forever.
    if (end == std::string::npos) return pending_.size() < 64;
    std::string size = pending_.substr(0, end);
    // Drops a chunk extension: "1a;x=y" becomes "1a", a chunk of 26 bytes.
    if (auto semi = size.find(';'); semi != std::string::npos) size.resize(semi);
    char* stop = nullptr;
    unsigned long n = std::strtoul(size.c_str(), &stop, 16);
    // Refuses an empty size, trailing characters that aren't hex digits, and chunks above 16 MiB
    // (1 << 24).
    if (size.empty() || *stop != '\0' || n > (1u << 24)) return false;
    pending_.erase(0, end + 2);
    if (n == 0) {
      finished_ = true;
      return true;
    }
    remaining_ = n;
    inData_ = true;
  }
  return true;
}

}  // namespace sim
