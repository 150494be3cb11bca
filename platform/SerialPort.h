#pragma once
// A serial port over termios: the receiver line of both receivers.
// Methods are virtual so that tools and tests can put a file, a pipe or a recording
// port in its place.
#include <termios.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/ReadWake.h"

// Read/write time-outs as the receiver code thinks of them (milliseconds).
struct SerialTimeouts {
  uint32_t readIntervalTimeout = 0;
  uint32_t readTotalTimeoutMultiplier = 0;
  uint32_t readTotalTimeoutConstant = 0;
  uint32_t writeTotalTimeoutMultiplier = 0;
  uint32_t writeTotalTimeoutConstant = 0;
};

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  virtual ~SerialPort();  // does not close: the owner calls Close first

  // name: "COM3:" (mapped through the port map) or a device path used as it is.
  // Only a terminal device opens (its line settings must be readable), and not shared:
  // the port holds an exclusive flock, so a second Open of it fails until Close.
  virtual void Open(const std::wstring& name);
  virtual bool IsOpen() const;
  // Puts the line settings back as they were before Open (another program on the same
  // device finds it as it left it), then closes.
  virtual int Close();
  virtual int SetBaudRate(uint32_t rate);
  virtual int Write(const void* bytes, uint32_t count, uint32_t* written);
  // read is 0 when the time-out passed with no data. The time-outs follow the serial
  // time-out record: with the driver's values at open (all zero besides the constant)
  // Read waits up to timeoutMs for count bytes; a timeoutMs of 0 then means no limit.
  virtual int Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs);
  virtual void Purge();
  // Waits until what was written has left the port (before a rate change); 1 then.
  virtual int Drain();
  // Waits like Read for the first byte, then returns it with whatever else has
  // already arrived (up to max): a reader takes the line in pieces, not byte by byte.
  virtual int ReadSome(void* buffer, uint32_t max, uint32_t* read, uint32_t timeoutMs);
  // Ends a Read or ReadSome waiting on another thread at once, with nothing read (a
  // reader asked to stop). A wake that finds no read waiting ends the next one.
  virtual void WakeReader();

  const std::wstring& PortName() const { return portName_; }
  uint32_t StoredBaudRate() const;  // the rate in the stored line settings
  const SerialTimeouts& Timeouts() const { return timeouts_; }
  unsigned TimeoutApplyCount() const { return timeoutApplies_; }  // for tests

 protected:
  // Hands the whole time-out record to the driver (here: to Read and Write's waits).
  virtual bool ApplyTimeouts();

  int fd_ = -1;
  termios lineSettings_{};
  termios settingsAtOpen_{};  // the line as it was before Open: Close puts it back
  SerialTimeouts timeouts_{};
  std::wstring portName_;
  unsigned timeoutApplies_ = 0;

 private:
  bool FillReadBuffer(int waitMs, bool* timedOut);
  uint32_t TakeBuffered(uint8_t* out, uint32_t count);

  // What the driver uses now. Write runs on another thread than Read, which applies.
  SerialTimeouts appliedRead_{};
  std::atomic<uint32_t> appliedWriteMultiplier_{0};
  std::atomic<uint32_t> appliedWriteConstant_{0};
  // One read() may bring more than the caller asked for; the rest waits here.
  std::mutex readBufferMutex_;
  uint8_t readBuffer_[256] = {};
  uint32_t readStart_ = 0, readEnd_ = 0;
  platform::ReadWake readWake_;
};
