#pragma once
// The simulator's record of the line (--log FILE).
//
// Format, one entry per line:
//   a line received from the program: its bytes exactly as received, with its own
//     line end (so a command sent with CR LF appears with CR LF);
//   "> " and a line the simulator sent, without its CR LF;
//   "# " and a note (rate changes, noise, faults, network events).
// Secrets (passwords, PINs) are replaced by "<hidden>" through the redactor the
// mode installs; nothing else is changed.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace sim {

class TrafficLog {
 public:
  using Redactor = std::function<std::string(std::string_view line)>;

  TrafficLog() = default;
  TrafficLog(const TrafficLog&) = delete;
  TrafficLog& operator=(const TrafficLog&) = delete;
  ~TrafficLog();

  bool Open(const std::string& path, std::string* error);  // truncates
  bool IsOpen() const { return file_ != nullptr; }
  void SetRedactor(Redactor redactor);

  void Received(std::string_view line);
  void Sent(std::string_view text);  // may hold several lines; each gets its mark
  void Note(std::string_view text);

  static constexpr std::string_view kHidden = "<hidden>";

 private:
  void Write(std::string_view bytes);
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  Redactor redactor_;
};

}  // namespace sim
