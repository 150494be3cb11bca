#pragma once
// Where the front-end listens: the --listen ADDR:PORT option of every program built on
// ui/, and the rule that only loopback addresses are used unless the user asks for more.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CommandLine.h"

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

// The front-end's options on a program's command line: "--listen ADDR:PORT" (each one
// sets the parts it gives) and "--allow-remote".
void AddListenOptions(platform::CommandLine& line, ListenOptions& options);

}  // namespace web
