#pragma once
// Where corrections come from, as the user writes it:
//   ntrip://[user[:password]@]host[:port]/mount   NTRIP 2.0, falling back to 1.0
//   ntrip1://...                                  NTRIP 1.0 only
//   ntrips://...                                  NTRIP 2.0 over TLS, certificate verified
//   tcp://host:port                               raw RTCM 3 from a TCP server
//   serial:/dev/ttyUSB1[:baud]                    a radio modem on this computer
//   file:PATH                                     a recorded RTCM 3 file, replayed
// The NTRIP port defaults to 2101. User, password and mount point may be %-escaped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corrections {

enum class SourceKind { kNtrip, kNtrip1, kNtrips, kTcp, kSerial, kFile };

inline constexpr int kDefaultNtripPort = 2101;
inline constexpr uint32_t kDefaultSerialBaud = 38400;

struct SourceSpec {
  SourceKind kind = SourceKind::kNtrip;
  std::string host;
  int port = kDefaultNtripPort;
  std::string mountPoint;
  std::string user;
  std::string password;
  bool passwordFromStdin = false;  // the password was "-": the caller reads it
  std::string path;                // serial device or file
  uint32_t baud = kDefaultSerialBaud;

  bool IsNtrip() const {
    return kind == SourceKind::kNtrip || kind == SourceKind::kNtrip1 || kind == SourceKind::kNtrips;
  }
};

struct UrlResult {
  std::optional<SourceSpec> spec;
  std::string error;  // why it was refused, in words, without the password
};

UrlResult ParseSourceUrl(std::string_view url);

// The URL without its password, for messages and logs ("ntrip://user@host:2101/MOUNT").
std::string DescribeSource(const SourceSpec& spec);

}  // namespace corrections
