#pragma once
// Sits between the board receiver and its serial port: forwards every call to the port
// and, while a line log is set, logs each line written (commands) and each line read
// (sentences, replies, the lines of a source table or version banner).
#include <atomic>
#include <string>

#include "platform/SerialPort.h"
#include "receiver/LineLog.h"

namespace receiver {

class LineLogPort : public SerialPort {
 public:
  explicit LineLogPort(SerialPort& port) : port_(port) {}

  // nullptr: log nothing. The log must outlive its use here.
  void SetLog(LineLog* log) { log_.store(log, std::memory_order_release); }

  void Open(const std::wstring& name) override { port_.Open(name); }
  bool IsOpen() const override { return port_.IsOpen(); }
  int Close() override { return port_.Close(); }
  int SetBaudRate(uint32_t rate) override { return port_.SetBaudRate(rate); }
  void Purge() override { port_.Purge(); }
  int Write(const void* bytes, uint32_t count, uint32_t* written) override;
  // Called by the reader thread only.
  int Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs) override;

 private:
  static constexpr size_t kMaxLoggedLine = 4096;  // a longer run without LF is logged in pieces

  SerialPort& port_;
  std::atomic<LineLog*> log_{nullptr};
  std::string received_;  // the line being read; reader thread only
};

}  // namespace receiver
