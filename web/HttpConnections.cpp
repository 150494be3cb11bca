#include "web/HttpConnections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace web {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kListenerId = 0;
constexpr uint64_t kWakeId = 1;
constexpr size_t kReadChunk = 16 * 1024;
// How long a stop waits for answers already given to leave.
constexpr std::chrono::milliseconds kStopGrace{300};

// Draining: a refused request's answer is out and the rest of what the client sends is
// read and dropped for a moment, so that closing does not reset the connection under the
// answer before the client has read it.
enum class Phase { Reading, Handling, Writing, Draining };
// A drain ends at whichever comes first, this time or more than 1,048,576 bytes dropped, so a
// client that never stops sending cannot keep its connection.
constexpr std::chrono::milliseconds kDrainTime{1000};
constexpr size_t kMaxDrained = 1024 * 1024;

struct Connection {
  int fd = -1;
  uint64_t id = 0;
  HttpRequestParser parser;
  Phase phase = Phase::Reading;
  std::string in;  // bytes read and not yet parsed (the start of a pipelined request)
  std::string out;
  size_t sent = 0;
  bool closeAfterWrite = false;
  bool drainAfterWrite = false;
  size_t drained = 0;
  bool continueSent = false;
  bool requestTimed = false;  // the deadline is the request's, not the idle one
  bool admitted = false;      // a request on it was answered without a refusal
  bool peerClosed = false;    // the client half-closed while its request was under way
  Clock::time_point since;    // when it began waiting for its present request
  Clock::time_point deadline;
  std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

struct HttpResponder::Core {
  Core(HttpConnections::Handler h, HttpConnectionLimits l) : handler(std::move(h)), limits(l) {}

  HttpConnections::Handler handler;
  HttpConnectionLimits limits;
  int listenFd = -1, epollFd = -1, wakeFd = -1;
  int port = 0;
  std::thread loopThread;
  std::vector<std::thread> workers;

  std::mutex mutex;  // guards tasks, replies and stopping
  std::condition_variable taskReady;
  std::deque<std::function<void()>> tasks;
  struct Reply {
    uint64_t connection;
    std::string bytes;
    bool keepAlive;
    bool refusal;
  };
  std::vector<Reply> replies;
  bool stopping = false;
  bool started = false;

  // Loop thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
  uint64_t nextId = 2;
  std::function<void()> clientGone;  // set before Start

  void Wake() {
    uint64_t one = 1;
    (void)!write(wakeFd, &one, sizeof one);
  }
  void Post(uint64_t connection, std::string bytes, bool keepAlive, bool refusal) {
    std::lock_guard lock(mutex);
    if (!started) return;  // after a stop nobody writes it
    replies.push_back({connection, std::move(bytes), keepAlive, refusal});
    Wake();
  }

  void Watch(Connection& c, uint32_t events) {
    epoll_event e{};
    e.events = events;
    e.data.u64 = c.id;
    epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &e);
  }
  void Close(uint64_t id) {
    auto it = connections.find(id);
    if (it == connections.end()) return;
    epoll_ctl(epollFd, EPOLL_CTL_DEL, it->second->fd, nullptr);
    close(it->second->fd);
    const bool underWay = it->second->phase == Phase::Handling && !it->second->peerClosed;
    it->second->gone->store(true);
    connections.erase(it);
    if (underWay && clientGone) clientGone();
  }

  // The client of a request under way shut its sending side: nothing more comes, but it
  // may still read the answer, which is written before the connection closes.
  void PeerClosed(Connection& c) {
    c.peerClosed = true;
    c.gone->store(true);
    // Half-closed stays readable: watch only for the answer's room (and the always
    // reported hang-up or error), or the loop would be woken again and again.
    Watch(c, c.phase == Phase::Writing ? uint32_t(EPOLLOUT) : 0u);
    if (c.phase == Phase::Handling && clientGone) clientGone();
  }

  // Who makes room when the connections are full, first to last: a refused client whose
  // answer is out; any client not admitted (the one that came first first); an admitted
  // client's idle kept-alive connection. An admitted client's request under way is
  // never cut off.
  static int EvictionRank(const Connection& c) {
    if (c.phase == Phase::Draining) return 0;
    if (!c.admitted) return 1;
    if (c.phase == Phase::Reading) return 2;
    return 3;
  }
  bool Evict(int worstRank) {
    Connection* victim = nullptr;
    int victimRank = worstRank + 1;
    for (auto& [id, c] : connections) {
      int rank = EvictionRank(*c);
      if (rank > worstRank) continue;
      if (!victim || rank < victimRank || (rank == victimRank && c->since < victim->since)) {
        victim = c.get();
        victimRank = rank;
      }
    }
    if (!victim) return false;
    Close(victim->id);
    return true;
  }

  void Accept() {
    for (;;) {
      int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;  // EAGAIN, or a client that gave up already
      // A new client is not admitted yet: it may use the connections outside the reserve,
      // and when those are taken, one that is not admitted either makes room. When all
      // are full, so does an idle one of the page. A flood of silent or refused clients
      // cannot lock the page out.
      size_t notAdmitted = 0;
      for (auto& [id, c] : connections) notAdmitted += !c->admitted;
      const size_t openToAnyone = limits.maxConnections > limits.reservedForAdmitted
                                      ? limits.maxConnections - limits.reservedForAdmitted
                                      : limits.maxConnections;
      bool room = true;
      if (notAdmitted >= openToAnyone)
        room = Evict(1);
      else if (connections.size() >= limits.maxConnections)
        room = Evict(2);
      if (!room) {
        close(fd);
        continue;
      }
      int yes = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      c->id = nextId++;
      c->parser = HttpRequestParser(limits.request);
      c->since = Clock::now();
      c->deadline = c->since + limits.idle;
      epoll_event e{};
      e.events = EPOLLIN | EPOLLRDHUP;
      e.data.u64 = c->id;
      if (epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &e) != 0) {
        close(fd);
        continue;
      }
      connections.emplace(c->id, std::move(c));
    }
  }

  // Starts writing `bytes` as the answer on `c`.
  void Answer(Connection& c, std::string bytes, bool keepAlive) {
    c.out = std::move(bytes);
    c.sent = 0;
    c.closeAfterWrite = !keepAlive;
    c.phase = Phase::Writing;
    c.deadline = Clock::now() + limits.write;
    Write(c);
  }
  void Refuse(Connection& c, int status, const std::string& reason) {
    HttpResponse response;
    response.status = status;
    response.SetContent(reason + "\n", "text/plain; charset=utf-8");
    // What follows a refused request cannot be told apart from its body: close.
    c.admitted = false;
    c.drainAfterWrite = true;
    Answer(c, response.Serialize(false), false);
  }

  // Reads until the socket is empty or Parse() leaves the Reading phase; bytes not yet read then
  // wait in the kernel, which holds back a client that sends ahead.
  void Read(Connection& c) {
    char buffer[kReadChunk];
    const uint64_t id = c.id;
    while (c.phase == Phase::Reading) {
      ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.in.append(buffer, size_t(n));
        Parse(c);
        // A refusal that could not be sent has closed the connection, and `c` with it.
        if (!connections.contains(id)) return;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0 && errno == EINTR) continue;
      return Close(c.id);  // the client closed (or failed) before a whole request
    }
  }

  void Drain(Connection& c) {
    char buffer[kReadChunk];
    for (;;) {
      ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0 && (c.drained += size_t(n)) <= kMaxDrained) continue;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      return Close(c.id);
    }
  }

  void Parse(Connection& c) {
    while (c.phase == Phase::Reading && !c.in.empty()) {
      size_t taken = c.parser.Feed(c.in);
      // Feed() says how many bytes it used; the rest belongs to the next request and stays in the
      // buffer until this one is answered.
      c.in.erase(0, taken);
      // Set once per request, so a client that sends a byte at a time cannot push the deadline on.
      if (c.parser.Started() && !c.requestTimed) {
        c.requestTimed = true;
        c.deadline = Clock::now() + limits.requestRead;
      }
      switch (c.parser.Status()) {
        case HttpRequestParser::State::Failed:
          return Refuse(c, c.parser.FailStatus(), c.parser.FailReason());
        case HttpRequestParser::State::Complete:
          return Dispatch(c);
        case HttpRequestParser::State::Incomplete:
          if (c.parser.HeadDone() && c.parser.ExpectsContinue() && !c.continueSent) {
            c.continueSent = true;
            static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            (void)!send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
          }
          break;
      }
    }
  }

  void Dispatch(Connection& c) {
    c.phase = Phase::Handling;
    if (!c.peerClosed)
      Watch(c, EPOLLRDHUP);  // only to learn that the client has gone
    else
      Watch(c, 0);
    HttpResponder responder;
    responder.connection_ = c.id;
    responder.keepAlive_ = !c.parser.Request().WantsClose();
    responder.head_ = c.parser.Request().method == "HEAD";
    responder.gone_ = c.gone;
    auto request = std::make_shared<HttpRequest>(std::move(c.parser.Request()));
    {
      std::lock_guard lock(mutex);
      responder.core_ = self.lock();
      tasks.push_back([this, request, responder] {
        try {
          handler(*request, responder);
        } catch (...) {
          HttpResponse failed;
          failed.status = 500;
          failed.SetContent("{\"error\":\"internal error\"}", "application/json");
          responder.Send(std::move(failed));
        }
      });
    }
    taskReady.notify_one();
  }

  void Write(Connection& c) {
    while (c.sent < c.out.size()) {
      ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += size_t(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Watch(c, EPOLLOUT | (c.peerClosed ? 0u : uint32_t(EPOLLRDHUP)));
      if (n < 0 && errno == EINTR) continue;
      return Close(c.id);
    }
    if (c.closeAfterWrite && c.drainAfterWrite) {
      shutdown(c.fd, SHUT_WR);
      c.phase = Phase::Draining;
      c.deadline = Clock::now() + kDrainTime;
      return Watch(c, EPOLLIN | EPOLLRDHUP);
    }
    if (c.closeAfterWrite) return Close(c.id);
    c.out.clear();
    // After a half-close the next read finds what was sent before it, then the end.
    c.phase = Phase::Reading;
    c.parser.Reset();
    c.continueSent = false;
    c.requestTimed = false;
    c.since = Clock::now();
    c.deadline = c.since + limits.idle;
    Watch(c, EPOLLIN | EPOLLRDHUP);
    Parse(c);  // a request that came in behind the last one
  }

  void TakeReplies() {
    std::vector<Reply> ready;
    {
      std::lock_guard lock(mutex);
      ready.swap(replies);
    }
    for (Reply& reply : ready) {
      auto it = connections.find(reply.connection);
      if (it == connections.end() || it->second->phase != Phase::Handling) continue;
      Connection& c = *it->second;
      if (reply.refusal) {
        // A refused client is closed after its answer, whatever it asked for: a client
        // that keeps sending refused requests holds no connection.
        c.admitted = false;
        c.drainAfterWrite = true;
        reply.keepAlive = false;
      } else {
        c.admitted = true;
      }
      Answer(c, std::move(reply.bytes), reply.keepAlive);
    }
  }

  void CheckDeadlines() {
    auto now = Clock::now();
    // Ids are collected first because Close() and Refuse() can erase entries, which would break
    // the walk over the map. Handling has no deadline, so a slow handler is not cut off.
    std::vector<uint64_t> late;
    for (auto& [id, c] : connections)
      if (c->phase != Phase::Handling && now >= c->deadline) late.push_back(id);
    for (uint64_t id : late) {
      Connection& c = *connections.at(id);
      // A request that did not come whole in time is told so; a silent or stuck one is dropped.
      if (c.phase == Phase::Reading && c.requestTimed)
        Refuse(c, 408, "the request did not arrive in time");
      else
        Close(id);
    }
  }

  // Milliseconds until the next deadline (rounded up), -1 when nothing has one: the loop
  // sleeps until something happens and never wakes for nothing.
  int WaitTime(std::optional<Clock::time_point> stopBy) const {
    std::optional<Clock::time_point> next = stopBy;
    for (auto& [id, c] : connections)
      if (c->phase != Phase::Handling && (!next || c->deadline < *next)) next = c->deadline;
    if (!next) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
  }

  void Loop() {
    epoll_event events[64];
    std::optional<Clock::time_point> stopBy;
    for (;;) {
      int n = epoll_wait(epollFd, events, 64, WaitTime(stopBy));
      for (int i = 0; i < n; ++i) {
        uint64_t id = events[i].data.u64;
        if (id == kListenerId) {
          if (!stopBy) Accept();
          continue;
        }
        if (id == kWakeId) {
          uint64_t count;
          (void)!read(wakeFd, &count, sizeof count);
          continue;
        }
        auto it = connections.find(id);
        if (it == connections.end()) continue;
        Connection& c = *it->second;
        uint32_t what = events[i].events;
        if (c.phase == Phase::Reading && (what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
          Read(c);  // reads what is left, then sees the close
        else if (c.phase == Phase::Draining)
          Drain(c);
        else if (what & (EPOLLHUP | EPOLLERR))
          Close(id);
        else if (c.phase == Phase::Writing && (what & EPOLLOUT))
          Write(c);
        else if ((what & EPOLLRDHUP) && !c.peerClosed)
          PeerClosed(c);
      }
      TakeReplies();
      CheckDeadlines();
      bool stop;
      {
        std::lock_guard lock(mutex);
        stop = stopping;
      }
      if (stop && !stopBy) {
        stopBy = Clock::now() + kStopGrace;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
      }
      if (stopBy) {
        bool writing = false;
        for (auto& [id, c] : connections) writing = writing || c->phase == Phase::Writing;
        if (!writing || Clock::now() >= *stopBy) break;
      }
    }
    while (!connections.empty()) Close(connections.begin()->first);
  }

  void Work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex);
        // On a stop, workers return only when the queue is empty, so requests already dispatched
        // still reach the handler.
        taskReady.wait(lock, [&] { return stopping || !tasks.empty(); });
        if (tasks.empty()) return;
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      task();
    }
  }

  // Weak, because a shared_ptr to itself would keep Core alive for good.
  std::weak_ptr<Core> self;
};

void HttpResponder::Send(HttpResponse response) const {
  if (!core_) return;
  const bool keepAlive = keepAlive_ && !response.refusal;
  core_->Post(connection_, response.Serialize(keepAlive, !head_), keepAlive, response.refusal);
}

HttpConnections::HttpConnections(Handler handler, HttpConnectionLimits limits)
    : core_(std::make_shared<HttpResponder::Core>(std::move(handler), limits)) {
  core_->self = core_;
}

HttpConnections::~HttpConnections() {
  Stop();
  // Stop() sets listenFd to -1, so this closes only a listener that was bound and never started.
  if (core_->listenFd >= 0) close(core_->listenFd);
}

bool HttpConnections::Bind(const std::string& host, int port, std::string& error) {
  sockaddr_storage address{};
  socklen_t length = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(uint16_t(port));
    length = sizeof *v4;
  } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(uint16_t(port));
    length = sizeof *v6;
  } else {
    error = host + " is not an IP address";
    return false;
  }
  int fd = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("no socket: ") + std::strerror(errno);
    return false;
  }
  // SO_REUSEADDR only: a restart may reuse a port in TIME_WAIT, but a second program never
  // shares a port with one that listens there (SO_REUSEPORT would let it).
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (address.ss_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 128) != 0) {
    // Taken before close(), which may change errno.
    error = std::strerror(errno);
    close(fd);
    return false;
  }
  // With port 0 the system picks one, so the real port is read back for Port().
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
  core_->port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                                 : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
  core_->listenFd = fd;
  return true;
}

int HttpConnections::Port() const { return core_->port; }

void HttpConnections::SetClientGoneListener(std::function<void()> listener) {
  core_->clientGone = std::move(listener);
}

void HttpConnections::Start() {
  HttpResponder::Core& s = *core_;
  s.epollFd = epoll_create1(EPOLL_CLOEXEC);
  s.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.u64 = kListenerId;
  epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.listenFd, &e);
  e.data.u64 = kWakeId;
  epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.wakeFd, &e);
  {
    std::lock_guard lock(s.mutex);
    s.stopping = false;
    s.started = true;
  }
  // Named, so that a look at the process tells its threads apart.
  s.loopThread = std::thread([&s] {
    pthread_setname_np(pthread_self(), "web-connection");
    s.Loop();
  });
  for (size_t i = 0; i < s.limits.workers; ++i)
    s.workers.emplace_back([&s] {
      pthread_setname_np(pthread_self(), "web-worker");
      s.Work();
    });
}

// Must not be called from a handler, since a worker would then join itself. A second call finds
// started false and returns.
void HttpConnections::Stop() {
  HttpResponder::Core& s = *core_;
  {
    std::lock_guard lock(s.mutex);
    if (!s.started) return;
    s.stopping = true;
  }
  s.Wake();
  s.taskReady.notify_all();
  for (std::thread& worker : s.workers) worker.join();
  s.workers.clear();
  if (s.loopThread.joinable()) s.loopThread.join();
  {
    std::lock_guard lock(s.mutex);
    // Has to come before the descriptors are closed, so that a late Post() returns without
    // touching wakeFd.
    s.started = false;
    s.tasks.clear();
    s.replies.clear();
  }
  close(s.epollFd);
  close(s.wakeFd);
  close(s.listenFd);
  s.epollFd = s.wakeFd = s.listenFd = -1;
}

}  // namespace web
