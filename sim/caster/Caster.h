#pragma once
// A small NTRIP caster on 127.0.0.1: the source table at "/", RTCM 3 on its mount
// points (1004 every second, 1005 with the base position every five), NTRIP 1.0
// and 2.0 answers, 401 for a missing or wrong login, 404 (2.0) or the table (1.0) for
// an unknown mount point. A mount point may need the client's GGA before it streams;
// chunks may be cut at odd places and the connection dropped after N data bytes.
// One thread per client.
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/caster/SourceTable.h"
#include "sim/common/Geo.h"
#include "sim/common/TrafficLog.h"

namespace sim::caster {

struct CasterConfig {
  SourceTable table;
  std::vector<MountPoint> mounts;  // logins; STR mount points not named here are open
  GeoPoint base{48.1285, 11.5348, 560.0};
  uint16_t stationId = 2101;
  double streamIntervalSeconds = 1.0;
  std::set<std::string> needsGga;          // mount points that stream only after a GGA
  bool oddChunks = false;                  // NTRIP 2.0 chunks cut at odd places, not per epoch
  std::optional<uint64_t> dropAfterBytes;  // each data connection closed after N bytes
};

// What the caster answers to one request head (exposed for tests). streams: the
// client gets the mount point's data after the answer; chunked: in HTTP chunks.
struct CasterAnswer {
  std::string text;
  bool streams = false;
  bool chunked = false;
  std::string mountPoint;
  std::string summary;  // for the log: "GET /X NTRIP 2.0: 401"
};
CasterAnswer AnswerRequest(const CasterConfig& config, std::string_view head);

class Caster {
 public:
  Caster(CasterConfig config, TrafficLog& log) : config_(std::move(config)), log_(log) {}
  ~Caster();
  bool Listen(int port, std::string* error);
  int Port() const { return port_; }
  int ListenFd() const { return listenFd_; }
  void AcceptOne();  // call when the listening socket is readable
  void Stop();

 private:
  void Serve(int fd);
  void Forget(int fd);  // closes a client's socket once its thread is done with it
  CasterConfig config_;
  TrafficLog& log_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::thread> clients_;
  std::vector<int> clientFds_;
};

}  // namespace sim::caster
