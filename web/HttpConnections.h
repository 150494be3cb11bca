#pragma once
// The server's connection layer: one thread waits on every connection at once (epoll),
// reads each request whole within a time bound, and hands complete requests to a few
// worker threads. A slow or silent client costs a socket, never a thread, and is cut off
// when its time is up; an answer may be given later from any thread (long-polls park
// without holding a thread).
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "web/HttpMessage.h"
#include "web/HttpRequestParser.h"

namespace web {

class HttpConnections;

// The way back to the client of one request. Send exactly once, from any thread; an
// answer to a client that has gone is dropped.
class HttpResponder {
 public:
  HttpResponder() = default;
  // A response marked `refusal` closes the connection after it; the answer to HEAD goes
  // without its body.
  void Send(HttpResponse response) const;
  // The client will send nothing more: it closed its connection or only its sending side
  // (or the server stopped). An answer given now still reaches a client that half-closed;
  // one held back for later news would wait for nobody.
  bool ClientGone() const { return !gone_ || gone_->load(); }

 private:
  friend class HttpConnections;
  struct Core;
  std::shared_ptr<Core> core_;
  uint64_t connection_ = 0;
  bool keepAlive_ = false;
  bool head_ = false;
  std::shared_ptr<std::atomic<bool>> gone_;
};

struct HttpConnectionLimits {
  HttpLimits request;
  // From a request's first byte to its last: headers and body must come within this.
  std::chrono::milliseconds requestRead{5000};
  // A kept-alive connection with no request under way is closed after this.
  std::chrono::milliseconds idle{5000};
  // An answer that the client does not take within this is dropped with the connection.
  std::chrono::milliseconds write{10000};
  size_t maxConnections = 512;
  // Of those, how many only connections of admitted clients may hold: a connection counts
  // as admitted once one of its requests was answered without a refusal. A flood of
  // refused clients then always leaves the page room and never evicts its connections.
  size_t reservedForAdmitted = 32;
  size_t workers = 4;
};

class HttpConnections {
 public:
  // Runs on a worker thread; answers through the responder, now or later.
  using Handler = std::function<void(HttpRequest& request, HttpResponder responder)>;

  HttpConnections(Handler handler, HttpConnectionLimits limits = {});
  ~HttpConnections();  // stops
  HttpConnections(const HttpConnections&) = delete;
  HttpConnections& operator=(const HttpConnections&) = delete;

  // Binds host:port (port 0: a free one) with SO_REUSEADDR only. False with the reason.
  bool Bind(const std::string& host, int port, std::string& error);
  int Port() const;
  // Called on the connection thread whenever the client of a request under way goes or
  // half-closes (HttpResponder::ClientGone turns true), so that answers held back for
  // later can be given at once. Set before Start.
  void SetClientGoneListener(std::function<void()> listener);
  // Starts the connection thread and the workers.
  void Start();
  // Closes the listener and every connection (answers already given are sent first, for
  // a moment) and ends the threads.
  void Stop();

 private:
  std::shared_ptr<HttpResponder::Core> core_;
};

}  // namespace web
