#pragma once
// The board's network side as its command handlers see it: an NTRIP client and a
// Direct IP client. The real implementation (TcpNetworkLinks) does TCP on worker
// threads; unit tests put a scripted one in its place. Every callback runs on the
// simulator's loop thread.
#include <functional>
#include <string>
#include <string_view>

namespace sim::board {

struct NtripRequest {
  std::string host;
  int port = 0;
  std::string login, password;
  bool version2 = false;   // ask in NTRIP 2.0 (HTTP/1.1 with Ntrip-Version)
  std::string mountPoint;  // empty: the source table
};

class NetworkLinks {
 public:
  virtual ~NetworkLinks() = default;

  // The source table: done(ok, table lines CR LF ended incl. ENDSOURCETABLE, why).
  virtual void FetchSourceTable(const NtripRequest& request,
                                std::function<void(bool ok, std::string table, std::string why)> done) = 0;

  // A stream: connected(ok, why) once; data(bytes) while it streams; closed(why) when
  // the far end ends it (not after Disconnect).
  struct StreamHandlers {
    std::function<void(bool ok, std::string why)> connected;
    std::function<void(std::string_view bytes)> data;
    std::function<void(std::string why)> closed;
  };
  virtual void ConnectMountPoint(const NtripRequest& request, StreamHandlers handlers) = 0;
  virtual void SendToMountPoint(std::string bytes) = 0;  // the rover's GGA for the caster
  virtual void DisconnectMountPoint() = 0;

  virtual void ConnectDirect(const std::string& host, int port, StreamHandlers handlers) = 0;
  virtual void DisconnectDirect() = 0;
};

}  // namespace sim::board
