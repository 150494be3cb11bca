#pragma once
// The board's NTRIP and Direct IP clients over real TCP, each on a worker thread;
// results are posted back to the simulator's loop.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/board/NetworkLinks.h"
#include "sim/common/EventLoop.h"

namespace sim::board {

class TcpNetworkLinks : public NetworkLinks {
 public:
  explicit TcpNetworkLinks(EventLoop& loop) : loop_(loop) {}
  ~TcpNetworkLinks() override;

  void FetchSourceTable(const NtripRequest& request,
                        std::function<void(bool ok, std::string table, std::string why)> done) override;
  void ConnectMountPoint(const NtripRequest& request, StreamHandlers handlers) override;
  void SendToMountPoint(std::string bytes) override;
  void DisconnectMountPoint() override;
  void ConnectDirect(const std::string& host, int port, StreamHandlers handlers) override;
  void DisconnectDirect() override;

  // The request text for a request, without secrets in clear in anything but the
  // Authorization header (exposed for tests).
  static std::string RequestText(const NtripRequest& request);

 private:
  struct Stream {
    std::thread thread;
    // Shared with what the stream's thread posts, which may run after the stream is gone.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    std::mutex writeMutex;
    int fd = -1;
  };
  void StartStream(std::unique_ptr<Stream>& slot, std::function<void(Stream&)> body);
  static void StopStream(std::unique_ptr<Stream>& slot);

  EventLoop& loop_;
  std::unique_ptr<Stream> mount_;
  std::unique_ptr<Stream> direct_;
  std::vector<std::thread> fetches_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

// Parses the head of a caster's answer: the status line and headers up to the blank
// line. kind: "SOURCETABLE", "ICY" or "HTTP"; status: 200, 401, ...
struct CasterAnswerHead {
  std::string kind;
  int status = 0;
  bool chunked = false;
  long long contentLength = -1;
};
bool ParseCasterAnswerHead(std::string_view head, CasterAnswerHead* out);

// The table lines of a source-table body, CR LF ended, up to and including
// ENDSOURCETABLE (added when the caster left it out). False when no table line.
bool SourceTableLines(std::string_view body, std::string* out);

}  // namespace sim::board
