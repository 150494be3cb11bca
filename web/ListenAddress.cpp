/*
 * Turns the text of a listen option into a host and port, and decides whether that host may be
 * used. ParseListenAddress splits the text and has ParsePort and SetHost check the parts;
 * CheckListenOptions is a separate step for after the whole command line is read, since
 * --allow-remote may follow --listen. Functions returning an optional string give the reason for a
 * refusal, and nullopt means success.
 */
#include "web/ListenAddress.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace web {

namespace {

std::optional<int> ParsePort(std::string_view text) {
  int port = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end check refuses trailing text such as "80x"; the range check refuses "-1" and "65536",
  // which both parse as an int.
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) return std::nullopt;
  return port;
}

bool IsIpv4(const std::string& host) {
  in_addr a{};
  return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

bool IsIpv6(const std::string& host) {
  in6_addr a{};
  return inet_pton(AF_INET6, host.c_str(), &a) == 1;
}

std::optional<std::string> SetHost(std::string host, ListenOptions& options) {
  if (host == "localhost") host = "127.0.0.1";
  if (!IsIpv4(host) && !IsIpv6(host))
    return "\"" + host + "\" is not an IP address (give a numeric address such as 127.0.0.1)";
  options.host = std::move(host);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseListenAddress(std::string_view text, ListenOptions& options) {
  if (text.empty()) return std::string("empty listen address");
  // Work goes into a copy, so a good port followed by a bad host leaves the caller's options
  // untouched.
  ListenOptions out = options;
  std::string_view host, port;
  if (text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string_view::npos) return std::string("missing \"]\" after the IPv6 address");
    // For "[::1]:8090" the bracket closes at 4, so 3 characters from 1 give "::1".
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::string("expected \":PORT\" after \"]\"");
      port = rest.substr(1);
      if (port.empty()) return std::string("missing port after \":\"");
    }
  } else if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    // First and last colon differ, so the text has several and the port cannot be told from the
    // address.
    if (text.find(':') != colon) return std::string("write an IPv6 address in brackets: [::1]:8080");
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return std::string("missing port after \":\"");
  } else if (ParsePort(text)) {
    // A bare number is a port only when in range: "9002" is one, while "99999" falls through and
    // is refused as a host.
    port = text;
  } else {
    host = text;
  }
  if (!port.empty()) {
    auto number = ParsePort(port);
    if (!number) return "\"" + std::string(port) + "\" is not a port (0 to 65535)";
    out.port = *number;
  }
  if (!host.empty())
    if (auto error = SetHost(std::string(host), out)) return error;
  options = out;
  return std::nullopt;
}

bool IsLoopbackHost(std::string_view hostText) {
  std::string host(hostText);
  in_addr a4{};
  // inet_pton stores network order; after ntohl the top byte is the first number, so all of
  // 127.x.x.x passes.
  if (inet_pton(AF_INET, host.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
  in6_addr a6{};
  if (inet_pton(AF_INET6, host.c_str(), &a6) == 1) return std::memcmp(&a6, &in6addr_loopback, sizeof a6) == 0;
  return false;
}

std::optional<std::string> CheckListenOptions(const ListenOptions& options) {
  if (!IsLoopbackHost(options.host) && !options.allowRemote)
    return options.host +
           " is not a loopback address: other machines could reach the user interface; add --allow-remote to "
           "listen there anyway";
  return std::nullopt;
}

void AddListenOptions(platform::CommandLine& line, ListenOptions& options) {
  // The callback keeps a reference, so the options must outlive the parsing of the command line.
  line.Value("--listen", "ADDR:PORT",
             "serve the user interface there (default 127.0.0.1:" + std::to_string(kDefaultPort) +
                 ";\nport 0 picks a free port); the URL to open is printed at start",
             [&options](const std::string& value) {
               if (auto reason = ParseListenAddress(value, options))
                 platform::RejectOption("--listen " + value + ": " + *reason);
             });
  line.Flag("--allow-remote", "allow --listen on an address other than loopback", options.allowRemote);
}

}  // namespace web
