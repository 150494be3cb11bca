#pragma once
// Debug log of the receiver line: every command sent and every sentence received.
// Lines reach the sink with PIN, password and login values masked, one line per call,
// without their CR LF; a multi-line text (source table, version banner) gives one call
// per line.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "receiver/SecretMasker.h"

namespace receiver {

enum class LineDirection { Sent, Received };

class LineLog {
 public:
  using Sink = std::function<void(LineDirection, std::string_view maskedLine)>;

  LineLog() = default;  // logs nothing
  explicit LineLog(Sink sink) : sink_(std::move(sink)) {}

  // A log that writes "hh:mm:ss.mmm > line" (sent) or "< line" (received) to stream.
  static LineLog ToStream(std::FILE* stream);

  bool Enabled() const { return static_cast<bool>(sink_); }

  // Safe to call from the reader thread and the command thread at once.
  void Log(LineDirection direction, std::string_view text);
  void Sent(std::string_view text) { Log(LineDirection::Sent, text); }
  void Received(std::string_view text) { Log(LineDirection::Received, text); }
  // Received text that may stop mid-line (a read that timed out or failed): `line` is
  // the state of the line in progress, kept by the caller from one call to the next, so
  // that the rest of a line cut after "PIN," or inside its value is still masked. Each
  // LF ends a line; the text after the last LF goes to the sink as a piece of its own.
  void ReceivedPart(SecretMasker& line, std::string_view text);

 private:
  Sink sink_;
  std::mutex mutex_;
};

}  // namespace receiver
