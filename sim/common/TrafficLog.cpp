/*
 * Writes the simulator's traffic to one file, marking each entry by its kind. Received, Sent and
 * Note do nothing while no file is open; otherwise they build the whole entry under the mutex and
 * pass it to Write in one piece, so entries from several threads don't mix. Open comes before any
 * logging thread starts, because file_ is set and tested without the lock.
 */
#include "sim/common/TrafficLog.h"

#include <cerrno>
#include <cstring>

namespace sim {

TrafficLog::~TrafficLog() {
  if (file_) std::fclose(file_);
}

bool TrafficLog::Open(const std::string& path, std::string* error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    *error = "--log " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void TrafficLog::SetRedactor(Redactor redactor) {
  std::lock_guard<std::mutex> lock(mutex_);
  redactor_ = std::move(redactor);
}

// The caller holds mutex_ and has checked file_; taking the lock here again would deadlock.
void TrafficLog::Write(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  std::fflush(file_);  // tests and users read the log while the simulator runs
}

void TrafficLog::Received(std::string_view line) {
  if (!file_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text = redactor_ ? redactor_(line) : std::string(line);
  if (text.empty() || text.back() != '\n') text += '\n';  // an unterminated line still ends the entry
  Write(text);
}

void TrafficLog::Sent(std::string_view text) {
  if (!file_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out += "> ";
    out += redactor_ ? redactor_(line) : std::string(line);
    out += '\n';
    // Text ending in LF leaves through the loop condition instead, so "a\r\nb\r\n" gives "> a" and
    // "> b" with no empty third entry.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  Write(out);
}

void TrafficLog::Note(std::string_view text) {
  if (!file_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out = "# ";
  out += text;
  out += '\n';
  Write(out);
}

}  // namespace sim
