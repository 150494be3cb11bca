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
#include "tests/e2e/support/GpsdClient.h"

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

using GpsdClient = e2e::GpsdClient;

}  // namespace sirf_e2e
