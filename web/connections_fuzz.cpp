// The connection layer under any sequence of what clients do on their sockets: connect,
// send chunks (bytes of the input or whole requests from a table), half-close, reset,
// close, read, pause. One server runs for the whole fuzzing session on loopback with
// small limits, so that eviction, time limits, partial writes, pipelining and answers
// given later from another thread (to clients that may have gone) all happen. After each
// input every client goes, and a new client must still be answered; whatever a client
// receives must be HTTP answers. Either failing aborts.
//
// The input is a list of operations: a byte whose low three bits say what (below) and
// whose upper bits name one of four clients, followed by its operands.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "web/HttpConnections.h"
#include "web/WebTestSupport.h"

namespace {

using namespace std::chrono_literals;

enum Operation : uint8_t { kConnect, kSendBytes, kSendRequest, kHalfClose, kReset, kClose, kRead, kPause };

// What the handler does with a path: "/later" is answered from another thread after a
// moment (as a long-poll is), "/refuse" is refused, "/big" has a body larger than the
// socket takes at once, anything else is echoed.
const std::array<std::string_view, 10> kRequests = {
    "GET /echo HTTP/1.1\r\nHost: h\r\n\r\n",
    "GET /echo HTTP/1.1\r\nHost: h\r\n\r\nGET /later HTTP/1.1\r\nHost: h\r\n\r\n",
    "HEAD /big HTTP/1.1\r\nHost: h\r\n\r\n",
    "GET /later HTTP/1.1\r\nHost: h\r\n\r\n",
    "GET /refuse HTTP/1.1\r\nHost: h\r\n\r\n",
    "GET /big HTTP/1.1\r\nHost: h\r\n\r\n",
    "POST /echo HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n",
    "POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
    "GET /echo HTTP/1.0\r\n\r\n",
    "GET /echo HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n",
};

class Fixture {
 public:
  Fixture() {
    web::HttpConnectionLimits limits;
    limits.request.maxHeadBytes = 512;
    limits.request.maxBody = 256;
    limits.requestRead = 150ms;
    limits.idle = 150ms;
    limits.write = 300ms;
    limits.maxConnections = 6;
    limits.reservedForAdmitted = 2;
    limits.workers = 2;
    server_ =
        new web::HttpConnections([this](web::HttpRequest& r, web::HttpResponder a) { Handle(r, a); }, limits);
    std::string error;
    if (!server_->Bind("127.0.0.1", 0, error)) {
      std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
      std::abort();
    }
    server_->SetClientGoneListener([this] { later_.notify_all(); });
    server_->Start();
    std::thread([this] { AnswerLater(); }).detach();
  }
  int Port() const { return server_->Port(); }

 private:
  void Handle(web::HttpRequest& request, web::HttpResponder responder) {
    web::HttpResponse response;
    if (request.path == "/later") {
      std::lock_guard lock(mutex_);
      parked_.push_back({std::chrono::steady_clock::now() + 5ms, std::move(responder)});
      later_.notify_all();
      return;
    }
    if (request.path == "/refuse") {
      response.status = 403;
      response.refusal = true;
    }
    response.SetContent(request.path == "/big" ? std::string(200000, 'b') : request.method + request.body,
                        "text/plain");
    responder.Send(std::move(response));
  }
  void AnswerLater() {
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!parked_.empty() && (parked_.front().due <= std::chrono::steady_clock::now() ||
                                  parked_.front().responder.ClientGone())) {
        web::HttpResponse response;
        response.SetContent("later", "text/plain");
        parked_.front().responder.Send(std::move(response));
        parked_.pop_front();
      }
      if (parked_.empty())
        later_.wait(lock);
      else
        later_.wait_until(lock, parked_.front().due);
    }
  }

  struct Parked {
    std::chrono::steady_clock::time_point due;
    web::HttpResponder responder;
  };
  web::HttpConnections* server_;  // lives as long as the process
  std::mutex mutex_;
  std::condition_variable later_;
  std::deque<Parked> parked_;
};

struct Client {
  int fd = -1;
  std::string received;

  void Check() const {
    // Whatever came is a sequence of HTTP answers (a "100 Continue" among them).
    if (!received.empty() && received.rfind("HTTP/1.1 ", 0) != 0) {
      std::fprintf(stderr, "not an HTTP answer: %.80s\n", received.c_str());
      std::abort();
    }
  }
  void Read() {
    if (fd < 0) return;
    char buffer[65536];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      if (received.size() < 4096) received.append(buffer, size_t(n));
  }
  void End(bool reset) {
    if (fd < 0) return;
    Read();
    Check();
    if (reset) {
      linger now{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    close(fd);
    fd = -1;
    received.clear();
  }
  void Send(std::string_view bytes) {
    if (fd >= 0) (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
};

// A new client's GET is answered within a few seconds, however the clients before it left.
void CheckStillServing(int port) {
  const auto until = std::chrono::steady_clock::now() + 5s;
  std::string answer;
  while (std::chrono::steady_clock::now() < until) {
    int fd = web::test::ConnectLoopback(port);
    if (fd >= 0) {
      timeval wait{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      const std::string_view get = kRequests.back();
      (void)!send(fd, get.data(), get.size(), MSG_NOSIGNAL);
      answer.clear();
      char buffer[4096];
      for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(n));
      close(fd);
      if (answer.rfind("HTTP/1.1 200 OK", 0) == 0) return;
    }
    std::this_thread::sleep_for(10ms);  // room is made as the last clients' answers leave
  }
  std::fprintf(stderr, "the server no longer answers: %.80s\n", answer.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture;  // one server for the whole session
  std::array<Client, 4> clients;
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  for (int steps = 0; at < size && steps < 64; ++steps) {
    const uint8_t op = next();
    Client& client = clients[(op >> 3) & 3];
    switch (Operation(op & 7)) {
      case kConnect:
        client.End(false);
        client.fd = web::test::ConnectLoopback(fixture->Port());
        break;
      case kSendBytes: {
        size_t length = std::min<size_t>(next(), size - at);
        client.Send(std::string_view(reinterpret_cast<const char*>(data + at), length));
        at += length;
        break;
      }
      case kSendRequest:
        client.Send(kRequests[next() % kRequests.size()]);
        break;
      case kHalfClose:
        if (client.fd >= 0) shutdown(client.fd, SHUT_WR);
        break;
      case kReset:
        client.End(true);
        break;
      case kClose:
        client.End(false);
        break;
      case kRead:
        client.Read();
        client.Check();
        break;
      case kPause:
        std::this_thread::sleep_for(std::chrono::milliseconds(next() % 8));
        break;
    }
  }
  const bool reset = size > 0 && (data[size - 1] & 0x80);
  for (Client& client : clients) client.End(reset);
  CheckStillServing(fixture->Port());
  return 0;
}
