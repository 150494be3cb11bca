/*
 * Runs the front-end's HTTP server through its life and dispatches its requests. Start checks the
 * options, makes a token, binds, then starts the snapshot watcher, the long-poll thread and the
 * connections in that order; Stop lets the long-poll thread finish before it stops the
 * connections. An admitted request is answered through the route table, except a state poll, which
 * takes its responder along and may be answered later from another thread. The threads share the
 * state guarded by the Impl's mutex.
 */
#include "web/Server.h"

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "web/ServerImpl.h"

namespace web {

namespace {

// An IPv6 address needs brackets in a URL, or its colons would run into the port's: "::1" becomes
// "[::1]".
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
  s.http = std::make_unique<HttpConnections>(
      [&s](HttpRequest& request, HttpResponder responder) { s.Handle(request, std::move(responder)); });
  // A parked poll whose client went or half-closed is answered at once.
  s.http->SetClientGoneListener([&s] { s.Wake(); });
  const ListenOptions& listen = s.config.listen;
  std::string reason;
  if (!s.http->Bind(listen.host, listen.port, reason)) {
    const std::string where = HostForUrl(listen.host) + ":" + std::to_string(listen.port);
    // Bind reports a failure only as text, so a port in use is told from other causes by comparing
    // with the system's own text for it.
    if (reason == std::strerror(EADDRINUSE))
      error = "cannot listen on " + where + ": another program uses port " + std::to_string(listen.port) +
              "; choose another with --listen " + HostForUrl(listen.host) + ":PORT (--listen " +
              HostForUrl(listen.host) + ":0 picks a free one)";
    else
      error = "cannot listen on " + where + " (the address is not on this machine or not usable: " + reason +
              "); --listen 127.0.0.1:0 listens on a free port of this machine";
    s.http.reset();
    return false;
  }
  s.port = s.http->Port();
  // The table outlives Stop, so a second Start must not add the routes again.
  if (s.routes.empty()) s.InstallRoutes();
  {
    // Clears the flag that an earlier Stop left set, before the long-poll thread starts and can
    // read it.
    std::lock_guard lock(s.mutex);
    s.stopping = false;
    s.latestRevision = s.ui.Latest()->revision;
  }
  s.watchStop = false;
  if (s.config.waitStatus) s.config.waitStatus->SetListener([&s] { s.Wake(); });
  s.running = true;
  s.watchThread = std::thread([&s] {
    pthread_setname_np(pthread_self(), "web-snapshots");
    s.WatchSnapshots();
  });
  s.pollThread = std::thread([&s] {
    pthread_setname_np(pthread_self(), "web-long-polls");
    s.AnswerPolls();
  });
  // Serving starts last, so that a request finds the port, the routes and both threads in place.
  s.http->Start();
  return true;
}

void Server::AnnounceEnd(ProgramEnd end, std::chrono::milliseconds grace) {
  Impl& s = *impl_;
  if (!s.running) return;
  std::unique_lock lock(s.mutex);
  s.ended = std::move(end);
  s.changed.notify_all();
  const auto now = std::chrono::steady_clock::now();
  // Waiting releases the mutex, so polls can still be answered meanwhile. `now` stays fixed, so
  // pages don't age out during the grace: one last seen 59 s before it still counts 2 s later.
  // With no recent page this returns at once.
  s.told.wait_until(lock, now + grace, [&] { return s.pages.AllTold(now); });
}

void Server::Stop() {
  Impl& s = *impl_;
  // The exchange lets one caller through, so the destructor's Stop does nothing after an explicit
  // one or a failed Start.
  if (!s.running.exchange(false)) return;
  {
    // Set under the mutex, so that a thread between testing the flag and going to sleep on
    // `changed` can't miss the notify.
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  s.changed.notify_all();
  s.watchStop = true;
  s.ui.WakeWaiters();
  if (s.config.waitStatus) s.config.waitStatus->SetListener(nullptr);
  if (s.pollThread.joinable()) s.pollThread.join();  // answers every waiting page
  s.http->Stop();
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

void Server::Impl::Handle(HttpRequest& request, HttpResponder responder) {
  HttpResponse response;
  SetCommonHeaders(response);
  if (!Admits(request, response)) return responder.Send(std::move(response));
  // Only a matching token in the URL sets the cookie. The name repeats the one CookieName builds,
  // so the two must change together.
  if (request.HasParam("token") && token.Matches(request.Param("token")))
    response.SetHeader("Set-Cookie", "ombrel_session_" + std::to_string(port) + "=" + token.Text() +
                                         "; Path=/; HttpOnly; SameSite=Strict");
  // HEAD is answered as GET would be; the connection layer leaves out the body.
  const std::string method = request.method == "HEAD" ? "GET" : request.method;
  if (method == "GET" && request.path == "/api/state")
    return HandleState(request, std::move(response), std::move(responder));
  bool pathKnown = false;
  for (const Route& route : routes) {
    std::smatch match;
    if (!std::regex_match(request.path, match, route.pattern)) continue;
    // Remembered across the routes, so that a known path with the wrong method gets 405 and not
    // 404: GET /api/event matches a pattern but needs POST.
    pathKnown = true;
    if (route.method != method) continue;
    request.matches.assign(match.begin(), match.end());
    route.handle(request, response);
    return responder.Send(std::move(response));
  }
  if (pathKnown)
    Fail(response, 405, "method not allowed");
  else
    Fail(response, 404, "no such file");
  responder.Send(std::move(response));
}

bool StartAndAnnounce(Server& server, const std::string& programName, std::ostream& out, std::ostream& log,
                      Announce announce) {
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
  if (announce == Announce::WithToken)
    out << programName << ": user interface at " << server.Url() << std::endl;
  else
    out << programName << ": user interface at " << server.BaseUrl() << " (the session token is not logged; "
        << programName << " --open opens the page)" << std::endl;
  return true;
}

}  // namespace web
