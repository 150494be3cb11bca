#pragma once
// Internals of web::Server shared by its files (lifecycle, access, routes). Not for users.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "web/PngCache.h"
#include "web/Server.h"

namespace web {

struct Server::Impl {
  Impl(UiSource& source, ServerConfig configuration) : ui(source), config(std::move(configuration)) {}

  UiSource& ui;
  ServerConfig config;
  SessionToken token{""};
  std::unique_ptr<httplib::Server> http;
  int port = 0;
  std::thread listenThread, watchThread;
  PngCache pictures;

  // Wakes long-polls on a new snapshot, a changed wait status and at stop.
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t latestRevision = 0;
  bool stopping = false;
  std::atomic<bool> running{false};

  void WatchSnapshots();
  void Wake();
  uint64_t WaitVersion() const { return config.waitStatus ? config.waitStatus->Version() : 0; }
  // Waits until the latest snapshot is not revision `since` (a newer one is out), the wait
  // status is no longer version `waitSeen`, the time is up or the server stops.
  void WaitForNews(uint64_t since, std::optional<uint64_t> waitSeen, std::chrono::milliseconds limit);

  // Access: the request shows the token in its query or in the session cookie.
  bool Admits(const httplib::Request& request) const;
  void InstallAccessGate();
  void InstallRoutes();
};

}  // namespace web
