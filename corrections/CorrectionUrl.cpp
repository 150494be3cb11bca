#include "corrections/CorrectionUrl.h"

#include <charconv>

namespace corrections {
namespace {

struct Scheme {
  std::string_view prefix;
  SourceKind kind;
};
constexpr Scheme kSchemes[] = {
    {"ntrip://", SourceKind::kNtrip}, {"ntrip1://", SourceKind::kNtrip1}, {"ntrips://", SourceKind::kNtrips},
    {"tcp://", SourceKind::kTcp},     {"serial:", SourceKind::kSerial},   {"file:", SourceKind::kFile},
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

bool ParseNumber(std::string_view text, long min, long max, long* out) {
  if (text.empty()) return false;
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  *out = value;
  return true;
}

bool HasControlOrSpace(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return true;
  return false;
}

UrlResult Refuse(std::string error) { return UrlResult{std::nullopt, std::move(error)}; }

// host[:port] of a network URL; the host may be a bracketed IPv6 address.
bool SplitHostPort(std::string_view hostPort, int defaultPort, SourceSpec* spec, std::string* error) {
  std::string_view host = hostPort, port;
  if (!hostPort.empty() && hostPort.front() == '[') {
    const size_t close = hostPort.find(']');
    if (close == std::string_view::npos) {
      *error = "the IPv6 address has no closing ']'";
      return false;
    }
    host = hostPort.substr(1, close - 1);
    std::string_view rest = hostPort.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') {
        *error = "unexpected text after the host";
        return false;
      }
      port = rest.substr(1);
      if (port.empty()) port = "-";
    }
  } else if (const size_t colon = hostPort.rfind(':'); colon != std::string_view::npos) {
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
    if (port.empty()) port = "-";
  }
  if (host.empty() || HasControlOrSpace(host)) {
    *error = "no host name";
    return false;
  }
  spec->host = std::string(host);
  spec->port = defaultPort;
  if (!port.empty()) {
    long value = 0;
    if (!ParseNumber(port, 1, 65535, &value)) {
      *error = "the port must be a number from 1 to 65535";
      return false;
    }
    spec->port = static_cast<int>(value);
  }
  return true;
}

UrlResult ParseNtrip(std::string_view rest, SourceKind kind) {
  SourceSpec spec;
  spec.kind = kind;
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || slash + 1 >= rest.size())
    return Refuse("no mount point: write ntrip://host:port/MOUNT");
  std::string_view authority = rest.substr(0, slash);
  const std::string_view mount = rest.substr(slash + 1);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view login = authority.substr(0, at);
    authority = authority.substr(at + 1);
    const size_t colon = login.find(':');
    const auto user = Unescape(login.substr(0, colon));
    if (!user) return Refuse("the user name has a bad %-escape");
    spec.user = *user;
    if (colon != std::string_view::npos) {
      const std::string_view password = login.substr(colon + 1);
      if (password == "-") {
        spec.passwordFromStdin = true;
      } else {
        const auto clear = Unescape(password);
        if (!clear) return Refuse("the password has a bad %-escape");
        spec.password = *clear;
      }
    }
  }
  std::string error;
  if (!SplitHostPort(authority, kDefaultNtripPort, &spec, &error)) return Refuse(error);
  const auto mountPoint = Unescape(mount);
  if (!mountPoint || mountPoint->empty() || HasControlOrSpace(*mountPoint) ||
      mountPoint->find('/') != std::string::npos)
    return Refuse("the mount point must be one name without spaces or '/'");
  spec.mountPoint = *mountPoint;
  return UrlResult{spec, {}};
}

}  // namespace

UrlResult ParseSourceUrl(std::string_view url) {
  for (const Scheme& scheme : kSchemes) {
    if (url.substr(0, scheme.prefix.size()) != scheme.prefix) continue;
    const std::string_view rest = url.substr(scheme.prefix.size());
    switch (scheme.kind) {
      case SourceKind::kNtrip:
      case SourceKind::kNtrip1:
      case SourceKind::kNtrips:
        return ParseNtrip(rest, scheme.kind);
      case SourceKind::kTcp: {
        SourceSpec spec;
        spec.kind = SourceKind::kTcp;
        std::string error;
        if (rest.find(':') == std::string_view::npos)
          return Refuse("a TCP source needs a port: tcp://host:port");
        if (!SplitHostPort(rest, 0, &spec, &error)) return Refuse(error);
        return UrlResult{spec, {}};
      }
      case SourceKind::kSerial: {
        SourceSpec spec;
        spec.kind = SourceKind::kSerial;
        std::string_view path = rest;
        const size_t colon = rest.rfind(':');
        if (colon != std::string_view::npos) {
          long baud = 0;
          if (!ParseNumber(rest.substr(colon + 1), 50, 4000000, &baud))
            return Refuse("the baud rate after ':' must be a number");
          spec.baud = static_cast<uint32_t>(baud);
          path = rest.substr(0, colon);
        }
        if (path.empty() || path.front() != '/')
          return Refuse("a serial source needs a device path: serial:/dev/ttyUSB1");
        spec.path = std::string(path);
        return UrlResult{spec, {}};
      }
      case SourceKind::kFile: {
        if (rest.empty()) return Refuse("a file source needs a path: file:PATH");
        SourceSpec spec;
        spec.kind = SourceKind::kFile;
        spec.path = std::string(rest);
        return UrlResult{spec, {}};
      }
    }
  }
  return Refuse("unknown kind of source: use ntrip://, ntrip1://, ntrips://, tcp://, serial: or file:");
}

std::string DescribeSource(const SourceSpec& spec) {
  switch (spec.kind) {
    case SourceKind::kTcp:
      return "tcp://" + spec.host + ":" + std::to_string(spec.port);
    case SourceKind::kSerial:
      return "serial:" + spec.path + ":" + std::to_string(spec.baud);
    case SourceKind::kFile:
      return "file:" + spec.path;
    default:
      break;
  }
  const char* scheme = spec.kind == SourceKind::kNtrip1   ? "ntrip1://"
                       : spec.kind == SourceKind::kNtrips ? "ntrips://"
                                                          : "ntrip://";
  const bool v6 = spec.host.find(':') != std::string::npos;
  return std::string(scheme) + (spec.user.empty() ? "" : spec.user + "@") +
         (v6 ? "[" + spec.host + "]" : spec.host) + ":" + std::to_string(spec.port) + "/" + spec.mountPoint;
}

}  // namespace corrections
