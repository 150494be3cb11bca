/*
 * Splits sent and received text at LF, masks each line and hands it to the sink, which for a
 * stream log prints it with the local time. Whole texts go through MaskSecrets; received pieces go
 * through the caller's SecretMasker, which remembers where a cut line stopped. Both paths hold one
 * mutex while the sink runs, so lines of two threads do not mix, and a sink must not log to the
 * same LineLog.
 */
#include "receiver/LineLog.h"

#include <ctime>

namespace receiver {
namespace {

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

LineLog LineLog::ToStream(std::FILE* stream) {
  return LineLog([stream](LineDirection direction, std::string_view line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    std::fprintf(stream, "%02d:%02d:%02d.%03ld %c %.*s\n", local.tm_hour, local.tm_min, local.tm_sec,
                 now.tv_nsec / 1000000, direction == LineDirection::Sent ? '>' : '<',
                 static_cast<int>(line.size()), line.data());
    std::fflush(stream);
  });
}

void LineLog::Log(LineDirection direction, std::string_view text) {
  if (!sink_) return;
  std::lock_guard<std::mutex> guard(mutex_);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    line = WithoutLineEnd(line);
    if (line.empty()) continue;
    sink_(direction, MaskSecrets(line));
  }
}

void LineLog::ReceivedPart(SecretMasker& line, std::string_view text) {
  // Without a sink the line is not followed, so no masking state is kept from it.
  if (!sink_) return line.Reset();
  std::lock_guard<std::mutex> guard(mutex_);
  std::string masked;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    line.Append(text.substr(0, end), masked);
    if (end == std::string_view::npos) {
      text = std::string_view();
    } else {
      line.EndLine(masked);
      text.remove_prefix(end + 1);
    }
    if (!masked.empty()) sink_(LineDirection::Received, masked);
    masked.clear();
  }
}

}  // namespace receiver
