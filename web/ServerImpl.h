#pragma once
// Internals of web::Server shared by its files (lifecycle, access, routes, long-polls).
// Not for users.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "web/HttpConnections.h"
#include "web/PngCache.h"
#include "web/RecentPages.h"
#include "web/Server.h"

namespace web {

struct Server::Impl {
  Impl(UiSource& source, ServerConfig configuration) : ui(source), config(std::move(configuration)) {}

  UiSource& ui;
  ServerConfig config;
  SessionToken token{""};
  std::unique_ptr<HttpConnections> http;
  int port = 0;
  std::thread watchThread, pollThread;
  PngCache pictures;

  // Wakes the long-poll thread on a new snapshot, a changed wait status, a new poll and at stop.
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t latestRevision = 0;
  bool stopping = false;
  std::atomic<bool> watchStop{false};  // ends WatchSnapshots (with UiSource::WakeWaiters)
  std::atomic<bool> running{false};
  // Once the program has ended: the pages that asked lately (by their "page" name, with
  // when) and those already told, so that AnnounceEnd can wait for the others.
  std::optional<ProgramEnd> ended;
  RecentPages pages;
  std::condition_variable told;

  // A GET /api/state waiting for news; it holds no thread.
  struct Poll {
    uint64_t since = 0;
    std::optional<uint64_t> waitSeen;
    std::chrono::steady_clock::time_point deadline;
    std::string page;       // the page that asked (its "page" parameter), "" when not told
    HttpResponse response;  // the headers so far
    HttpResponder responder;
  };
  std::list<Poll> polls;  // oldest first; under `mutex`

  struct Route {
    std::string method;
    std::regex pattern;
    std::function<void(const HttpRequest&, HttpResponse&)> handle;
  };
  std::vector<Route> routes;

  void WatchSnapshots();
  void AnswerPolls();  // the long-poll thread
  void Wake();
  uint64_t WaitVersion() const { return config.waitStatus ? config.waitStatus->Version() : 0; }
  // Under `mutex`: the poll has news (a newer snapshot, a changed wait status) or must end.
  bool PollReady(const Poll& poll) const;
  void Park(Poll poll);
  void AnswerState(Poll& poll);

  void Handle(HttpRequest& request, HttpResponder responder);
  // Access: Host, token, and for requests that change anything their origin. False with
  // the refusal in `response`.
  bool Admits(const HttpRequest& request, HttpResponse& response) const;
  bool HasToken(const HttpRequest& request) const;
  void HandleState(const HttpRequest& request, HttpResponse response, HttpResponder responder);
  void InstallRoutes();
};

void SetCommonHeaders(HttpResponse& response);
// "123" (digits only, no sign or spaces) as a number.
std::optional<uint64_t> ParseWholeNumber(std::string_view text);
// Answers with status and {"error": reason}.
void Fail(HttpResponse& response, int status, const std::string& reason);

}  // namespace web
