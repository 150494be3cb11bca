#include "web/Server.h"

#include <sys/socket.h>

#include <ostream>

#include "web/ServerImpl.h"

namespace web {

namespace {

constexpr size_t kWorkerThreads = 16;  // long-polls hold a thread each
constexpr size_t kMaxRequestBody = 64 * 1024;

std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

Server::Server(UiSource& ui, ServerConfig config) : impl_(std::make_unique<Impl>(ui, std::move(config))) {}

Server::~Server() { Stop(); }

bool Server::Start(std::string& error) {
  Impl& s = *impl_;
  if (s.running) {
    error = "the server is already running";
    return false;
  }
  if (auto reason = CheckListenOptions(s.config.listen)) {
    error = *reason;
    return false;
  }
  try {
    s.token = SessionToken::Generate();
  } catch (const std::exception& e) {
    error = std::string("no session token: ") + e.what();
    return false;
  }
  s.http = std::make_unique<httplib::Server>();
  s.http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  s.http->set_payload_max_length(kMaxRequestBody);
  s.http->set_read_timeout(std::chrono::seconds(10));
  s.http->set_write_timeout(std::chrono::seconds(10));
  s.http->set_keep_alive_timeout(5);
  s.http->set_tcp_nodelay(true);
  // SO_REUSEADDR only: a restart may reuse a port in TIME_WAIT, but a second program never
  // shares a port with one that listens there (the library's default, SO_REUSEPORT, would).
  s.http->set_socket_options([](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  s.InstallAccessGate();
  s.InstallRoutes();

  const ListenOptions& listen = s.config.listen;
  if (listen.port == 0) {
    s.port = s.http->bind_to_any_port(listen.host);
    if (s.port <= 0) s.port = 0;
  } else {
    s.port = s.http->bind_to_port(listen.host, listen.port) ? listen.port : 0;
  }
  if (s.port == 0) {
    error = "cannot listen on " + HostForUrl(listen.host) + ":" + std::to_string(listen.port) +
            " (the port is in use or the address is not on this machine)";
    s.http.reset();
    return false;
  }
  {
    std::lock_guard lock(s.mutex);
    s.stopping = false;
    s.latestRevision = s.ui.Latest()->revision;
  }
  if (s.config.waitStatus) s.config.waitStatus->SetListener([&s] { s.Wake(); });
  s.running = true;
  s.watchThread = std::thread([&s] { s.WatchSnapshots(); });
  s.listenThread = std::thread([&s] { s.http->listen_after_bind(); });
  // A stop before the listener runs would be lost; start returns once it runs.
  for (int i = 0; i < 5000 && !s.http->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void Server::Stop() {
  Impl& s = *impl_;
  if (!s.running.exchange(false)) return;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  s.changed.notify_all();
  if (s.config.waitStatus) s.config.waitStatus->SetListener(nullptr);
  s.http->stop();
  if (s.listenThread.joinable()) s.listenThread.join();
  if (s.watchThread.joinable()) s.watchThread.join();
  s.http.reset();
}

bool Server::Running() const { return impl_->running; }
const ListenOptions& Server::Listen() const { return impl_->config.listen; }
int Server::Port() const { return impl_->port; }
std::string Server::BaseUrl() const {
  return "http://" + HostForUrl(impl_->config.listen.host) + ":" + std::to_string(impl_->port) + "/";
}
std::string Server::Url() const { return BaseUrl() + "?token=" + impl_->token.Text(); }
const SessionToken& Server::Token() const { return impl_->token; }
std::string Server::CookieName() const { return "ombrel_session_" + std::to_string(impl_->port); }

void Server::Impl::Wake() {
  { std::lock_guard lock(mutex); }  // a long-poll between its check and its wait sees the news
  changed.notify_all();
}

void Server::Impl::WatchSnapshots() {
  uint64_t seen = ui.Latest()->revision;
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
    }
    std::shared_ptr<const ui::Snapshot> next = ui.WaitNewer(seen, std::chrono::milliseconds(200));
    if (next && next->revision != seen) {
      seen = next->revision;
      {
        std::lock_guard lock(mutex);
        latestRevision = seen;
      }
      changed.notify_all();
    }
  }
}

void Server::Impl::WaitForNews(uint64_t since, std::optional<uint64_t> waitSeen,
                               std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(mutex);
  changed.wait_until(lock, deadline, [&] {
    uint64_t latest = ui.Latest()->revision;
    // A page that has seen a revision this program never made is out of step: answer it.
    return stopping || latest != since || latestRevision > since || (waitSeen && WaitVersion() != *waitSeen);
  });
}

bool StartAndAnnounce(Server& server, const std::string& programName, std::ostream& out, std::ostream& log) {
  std::string error;
  if (!server.Start(error)) {
    log << programName << ": " << error << std::endl;
    return false;
  }
  const std::string& host = server.Listen().host;
  if (!IsLoopbackHost(host))
    log << programName << ": listening on " << host
        << ", which is not a loopback address (--allow-remote): anyone who can reach it and has the URL "
           "can use the program, and the traffic is not encrypted"
        << std::endl;
  out << programName << ": user interface at " << server.Url() << std::endl;
  return true;
}

}  // namespace web
