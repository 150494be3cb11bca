#pragma once
// Sits between the board receiver and its serial port: forwards every call to the port
// and, while a line log is set, logs each line written (commands) and each line read
// (sentences, replies, the lines of a source table or version banner). A line read in
// pieces (the line went quiet, a read failed, 4096 bytes without LF) is logged piece by
// piece, its secrets masked across the cuts.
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
  int ReadSome(void* buffer, uint32_t max, uint32_t* read, uint32_t timeoutMs) override;
  void WakeReader() override { port_.WakeReader(); }

 private:
  int Logged(int result, const void* buffer, const uint32_t* read);

  static constexpr size_t kMaxLoggedPiece = 4096;  // a longer run without LF is logged in pieces

  SerialPort& port_;
  std::atomic<LineLog*> log_{nullptr};
  // Reader thread only: the bytes of the line not yet logged, the masking state of the
  // line (it outlives a piece logged early), whether the last byte read ended a line,
  // and whether the log missed the start of the line in progress.
  std::string received_;
  SecretMasker line_;
  bool atLineStart_ = true;
  bool missedLineStart_ = false;
};

}  // namespace receiver
