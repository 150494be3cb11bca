#pragma once
// Where the front-end listens: the --listen ADDR:PORT option of every program built on
// ui/, and the rule that only loopback addresses are used unless the user asks for more.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The port a program listens on when --listen gives none (documented in web/README.md).
constexpr int kDefaultPort = 8080;

struct ListenOptions {
  std::string host = "127.0.0.1";  // an IPv4 or IPv6 literal
  int port = kDefaultPort;         // 0: the system picks a free port
  bool allowRemote = false;        // --allow-remote: a non-loopback host may be bound
};

// Parses "ADDR:PORT", "ADDR", ":PORT", "[IPv6]:PORT" or "PORT" into `options` (parts not
// given keep their value). "localhost" means 127.0.0.1. The reason when malformed.
std::optional<std::string> ParseListenAddress(std::string_view text, ListenOptions& options);

// 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// The reason the options may not be used (a non-loopback host without allowRemote).
std::optional<std::string> CheckListenOptions(const ListenOptions& options);

// Reads the front-end's options from a command line at argv[i]: "--listen ADDR:PORT",
// "--listen=ADDR:PORT" and "--allow-remote". Advances i past what it took.
enum class OptionResult { NotMine, Taken, Error };
OptionResult TakeListenOption(int argc, char** argv, int& i, ListenOptions& options, std::string& error);

// The lines --help shows for those options.
std::string ListenOptionsHelp();

}  // namespace web
