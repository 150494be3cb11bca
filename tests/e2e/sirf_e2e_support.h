#pragma once
// Helpers of the SiRF end-to-end tests: `ombrel-sim sirf` in a child process, and a
// JSON-lines client of gpsd on loopback.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace sirf_e2e {

using namespace std::chrono_literals;

// One `ombrel-sim sirf` with its log in a temporary folder.
class SirfSim {
 public:
  bool Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"sirf", "--log", LogPath()};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!process_.Start(OMBREL_OMBREL_SIM_PATH, args)) return false;
    auto line = process_.ReadLine(5s);
    if (!line || line->rfind("/dev/", 0) != 0) return false;
    device_ = *line;
    return true;
  }
  const std::string& Device() const { return device_; }
  std::wstring WideDevice() const { return std::wstring(device_.begin(), device_.end()); }
  std::string LogPath() const { return folder_.File("sirf.log"); }
  std::string Log() const { return e2e::ReadFile(LogPath()); }
  // The log once it holds `text` (or after 5 s): the chip logs what it read after the
  // receiver that sent it may have returned.
  std::string LogWith(const std::string& text) const { return e2e::WaitForFileText(LogPath(), text); }
  // The notes ("# ...") of the log, in order.
  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    std::string log = Log();
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find('\n', start);
      if (end == std::string::npos) break;
      if (log.compare(start, 2, "# ") == 0) notes.push_back(log.substr(start + 2, end - start - 2));
      start = end + 1;
    }
    return notes;
  }
  const e2e::TempFolder& Folder() const { return folder_; }

 private:
  e2e::TempFolder folder_;
  e2e::ChildProcess process_;
  std::string device_;
};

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
      std::this_thread::sleep_for(50ms);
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

}  // namespace sirf_e2e
