#pragma once
// A JSON-lines client of gpsd on loopback, for the tests that check what gpsd makes of
// what Ombrel and its simulators send.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace e2e {

// Reads gpsd's JSON reports from its TCP port on 127.0.0.1.
class GpsdClient {
 public:
  ~GpsdClient() {
    if (fd_ >= 0) close(fd_);
  }
  // Connects (gpsd may still be starting) and asks for JSON reports.
  bool Connect(int port, std::chrono::milliseconds within) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string watch = "?WATCH={\"enable\":true,\"json\":true};\n";
        return write(fd_, watch.data(), watch.size()) == static_cast<ssize_t>(watch.size());
      }
      close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The next report, or nullopt when none came before the deadline.
  std::optional<nlohmann::json> Next(std::chrono::steady_clock::time_point deadline) {
    while (true) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        auto report = nlohmann::json::parse(line, nullptr, false);
        if (!report.is_discarded()) return report;
        continue;
      }
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace e2e
