/*
 * Serves relayed sentences to TCP clients from one thread that does all the socket work, while
 * Offer, on the caller's thread, touches no socket. The two meet in clients_ under mutex_: Offer
 * appends to the queues and then signals an eventfd; Run wakes from poll, asks for writability
 * where a queue holds bytes, and sends on the next pass. Offer merely marks a client whose queue
 * would overflow, and Run closes it. Stop ends the thread before it closes the descriptors the
 * thread polls.
 */
#include "receiver/NmeaTcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "receiver/RelayedSentences.h"

namespace receiver {
namespace {

// The brackets keep an IPv6 address apart from its port, as in [::1]:40000. Anything but AF_INET
// is read as IPv6, which holds because Start opens no other family.
std::string PeerName(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (address.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
    return std::string(text) + ":" + std::to_string(port);
  }
  const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
  inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
  port = ntohs(a.sin6_port);
  return "[" + std::string(text) + "]:" + std::to_string(port);
}

}  // namespace

NmeaTcpServer::NmeaTcpServer(Log log, NmeaTcpLimits limits) : log_(std::move(log)), limits_(limits) {}

NmeaTcpServer::~NmeaTcpServer() { Stop(); }

bool NmeaTcpServer::Start(const std::string& host, int port, std::string* error) {
  sockaddr_storage address{};
  socklen_t length = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    length = sizeof *v4;
  } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    length = sizeof *v6;
  } else {
    if (error) *error = "\"" + host + "\" is not an IP address";
    return false;
  }
  const int fd = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int yes = 1;
  // The message is built before close, which could overwrite the errno of the step that failed.
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
    if (error) *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  socklen_t boundLength = sizeof address;
  // Port 0 lets the system choose, so the real port is read back from the bound socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &boundLength);
  port_ = ntohs(address.ss_family == AF_INET ? v4->sin_port : v6->sin6_port);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    if (error) *error = std::string("cannot make an event: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  listenFd_ = fd;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void NmeaTcpServer::Stop() {
  if (!thread_.joinable()) return;
  // Set before Wake: a thread woken first could drain the event, still see false and go back to
  // sleep, and join would then wait on it.
  stopping_ = true;
  Wake();
  thread_.join();
  // No lock is taken: the thread has ended, and the caller must not run Offer alongside Stop.
  for (Client& client : clients_) close(client.fd);
  clients_.clear();
  clientCount_ = 0;
  close(listenFd_);
  close(wakeFd_);
  listenFd_ = wakeFd_ = -1;
}

void NmeaTcpServer::Offer(std::string_view sentence) {
  if (clientCount_ == 0 || !IsRelayedSentence(sentence)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Client& client : clients_) {
      if (client.overflowed) continue;
      // A sentence is queued whole or not at all. At the default 65536 bytes, 819 sentences of 80
      // bytes fit (65520); the 820th would make 65600 and marks the client.
      if (client.queue.size() + sentence.size() > limits_.maxQueuedBytes) {
        client.overflowed = true;
        client.queue.clear();
      } else {
        client.queue.append(sentence);
      }
    }
  }
  // Signalled after the lock is released, so the woken thread need not wait for it.
  Wake();
}

void NmeaTcpServer::Wake() {
  const uint64_t one = 1;
  // The eventfd adds up its writes, so several wakes may merge into one. A write fails for a full
  // counter only when the event is already readable, so the result can be ignored.
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

void NmeaTcpServer::Run() {
  std::vector<pollfd> fds;
  while (!stopping_) {
    fds.clear();
    fds.push_back({listenFd_, POLLIN, 0});
    fds.push_back({wakeFd_, POLLIN, 0});
    {
      // Client i sits at fds[i + 2]. POLLOUT is asked for only with bytes queued; an idle socket
      // is nearly always writable and would keep poll from sleeping.
      std::lock_guard<std::mutex> lock(mutex_);
      for (const Client& client : clients_)
        fds.push_back({client.fd, static_cast<short>(POLLIN | (client.queue.empty() ? 0 : POLLOUT)), 0});
    }
    // No time-out: the thread sleeps until a client, a sentence or the stop arrives.
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      uint64_t count = 0;
      // Reading resets the counter; left alone, it would make each later poll return at once.
      [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
    }
    if (stopping_) break;
    std::lock_guard<std::mutex> lock(mutex_);
    // Clients only join on this thread, so the first fds.size() - 2 are the ones polled.
    for (size_t i = fds.size() - 2; i-- > 0;) {
      // Going from the last client down, the erase in Drop shifts only entries already handled, so
      // i and fds[i + 2] still match. Drop also ends this reference, hence each continue.
      Client& client = clients_[i];
      const short events = fds[i + 2].revents;
      if (client.overflowed) {
        Drop(i, "it did not keep up");
        continue;
      }
      if (events & (POLLERR | POLLHUP | POLLNVAL)) {
        Drop(i, "");
        continue;
      }
      if (events & POLLIN) {
        char scrap[512];
        const ssize_t n = read(client.fd, scrap, sizeof scrap);
        // Zero means the client closed its sending side, which counts as leaving even if it could
        // still read.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          Drop(i, "");
          continue;
        }
      }
      if ((events & POLLOUT) && !Flush(client)) Drop(i, "");
    }
    // Accept and Drop run with mutex_ held, and so does the log callback, which therefore must not
    // call Offer.
    if (fds[0].revents & POLLIN) Accept();
  }
}

void NmeaTcpServer::Accept() {
  for (;;) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd =
        accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const std::string peer = PeerName(address);
    if (clients_.size() >= limits_.maxClients) {
      // Refused connections are accepted first, since one left waiting would keep the listening
      // socket readable and poll awake.
      close(fd);
      if (log_)
        log_("NMEA over TCP: " + peer + " refused: " + std::to_string(limits_.maxClients) +
             " clients are connected already");
      continue;
    }
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // A modest socket buffer, so that a client that stops reading shows in its queue
    // within seconds instead of hiding behind megabytes of kernel buffer.
    const int sendBuffer = static_cast<int>(limits_.maxQueuedBytes);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    clients_.push_back({fd, peer, {}, false});
    clientCount_ = clients_.size();
    if (log_) log_("NMEA over TCP: " + peer + " connected");
  }
}

bool NmeaTcpServer::Flush(Client& client) {
  while (!client.queue.empty()) {
    const ssize_t n = send(client.fd, client.queue.data(), client.queue.size(), MSG_NOSIGNAL);
    // A full socket is no failure: the unsent rest, perhaps from mid-sentence, stays at the front
    // of the queue for the next POLLOUT.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    client.queue.erase(0, static_cast<size_t>(n));
  }
  return true;
}

void NmeaTcpServer::Drop(size_t index, const std::string& why) {
  Client& client = clients_[index];
  close(client.fd);
  // Only a drop with a reason counts; an empty one means the client left or its connection failed.
  if (!why.empty()) ++droppedClients_;
  if (log_) log_("NMEA over TCP: " + client.peer + (why.empty() ? " disconnected" : " dropped: " + why));
  clients_.erase(clients_.begin() + static_cast<ptrdiff_t>(index));
  clientCount_ = clients_.size();
}

}  // namespace receiver
