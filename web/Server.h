#pragma once
// The browser front-end of a program built on ui/: serves the client page, the snapshots
// (long-polled), the events and the surfaces of custom windows. See web/README.md.
//
//   web::LoopSource source;
//   web::Server server(source, {.listen = options, .waitStatus = &waits});
//   if (!web::StartAndAnnounce(server, "ombrel", std::cout, std::cerr)) return 2;
//   int code = ui::Loop::Get().RunUntilQuit();   // or the program's modal dialog
//   server.AnnounceEnd({.status = code, .how = "menu", .message = "The program has ended."});
//   server.Stop();
#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

#include "web/ListenAddress.h"
#include "web/ProgramEnd.h"
#include "web/SessionToken.h"
#include "web/UiSource.h"
#include "web/WaitStatus.h"

namespace web {

struct ServerConfig {
  ListenOptions listen;
  // Optional: the receiver's waits, shown on the busy overlay. Must outlive the server.
  WaitStatus* waitStatus = nullptr;
  // How long GET /api/state waits for news at most before it answers with the latest.
  std::chrono::milliseconds longPollLimit{25000};
};

class Server {
 public:
  Server(UiSource& ui, ServerConfig config);
  ~Server();  // stops
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Checks the options, makes a fresh token, binds and serves on threads of its own.
  // False with the reason in `error` (nothing is left running then).
  bool Start(std::string& error);
  // Tells the pages that the program has ended and how: every waiting GET /api/state and
  // every later one is answered at once with it, so that the pages say so and stop
  // polling. Returns when every page that polled in the last minute has been told, or
  // after `grace`. Call it before Stop.
  void AnnounceEnd(ProgramEnd end, std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
  // Ends every request under way (waiting pages are answered at once) and the threads.
  void Stop();

  bool Running() const;
  const ListenOptions& Listen() const;
  int Port() const;             // the bound port (the one picked when 0 was asked)
  std::string BaseUrl() const;  // "http://127.0.0.1:8080/"
  std::string Url() const;      // BaseUrl() + "?token=..."
  const SessionToken& Token() const;
  std::string CookieName() const;  // one per port: several programs may run on one host

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Starts the server and prints the one line with the URL to open on `out` (flushed), or
// the reason it cannot start on `log`. A non-loopback address is named in `log` as such.
// WithoutToken is for output that others may read (a service's journal): the line then
// gives the address alone and says how to open the page.
enum class Announce { WithToken, WithoutToken };
bool StartAndAnnounce(Server& server, const std::string& programName, std::ostream& out, std::ostream& log,
                      Announce announce = Announce::WithToken);

}  // namespace web
