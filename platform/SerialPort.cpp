#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/BaudRates.h"
#include "platform/PortMap.h"

namespace {

constexpr uint32_t kMaxDword = 0xFFFFFFFFu;
constexpr size_t kMaxPortNameChars = 259;

using platform::RateToSpeed;
using platform::SpeedToRate;
using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 0x7FFFFFFF));
}

// The serial time-out rule: multiplier * count + constant, where both zero means
// no limit. Returns false for no limit.
bool TotalDeadline(uint32_t multiplier, uint32_t constant, uint32_t count, Clock::time_point* deadline) {
  if (multiplier == 0 && constant == 0) return false;
  const uint64_t ms = static_cast<uint64_t>(multiplier) * count + constant;
  *deadline = Clock::now() + std::chrono::milliseconds(ms);
  return true;
}

}  // namespace

SerialPort::~SerialPort() = default;

void SerialPort::Open(const std::wstring& name) {
  if (fd_ >= 0) return;
  const std::string path = platform::ResolvePortPath(name);
  // An existing device only (no O_CREAT), without the controlling-terminal side effect;
  // non-blocking so that an absent carrier never hangs open, and poll bounds every wait.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  termios settings{};
  // Not shared: a second opener of the same device fails, as on the device.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || tcgetattr(fd, &settings) != 0) {
    close(fd);
    return;
  }
  settingsAtOpen_ = settings;
  // A serial port on the device has no line discipline: raw bytes both ways, 8N1,
  // receiver on, modem lines ignored. The baud rate stays as the driver had it.
  settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | INPCK);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &settings);  // result ignored, as the line may refuse parts of it

  fd_ = fd;
  lineSettings_ = settings;
  // The driver's time-outs at open are the all-zero record; the write time-out is
  // stored now and reaches the driver with the next apply (the first Read).
  appliedRead_ = SerialTimeouts{};
  appliedWriteMultiplier_ = 0;
  appliedWriteConstant_ = 0;
  timeouts_ = SerialTimeouts{};
  timeouts_.writeTotalTimeoutMultiplier = 10;
  timeouts_.writeTotalTimeoutConstant = 1000;
  portName_ = name.substr(0, kMaxPortNameChars);
  std::lock_guard<std::mutex> lock(readBufferMutex_);
  readStart_ = readEnd_ = 0;
}

bool SerialPort::IsOpen() const { return fd_ >= 0; }

int SerialPort::Close() {
  if (fd_ < 0) return 1;
  // Not after a drain: a line that cannot drain would hold up the end of the program.
  tcsetattr(fd_, TCSANOW, &settingsAtOpen_);  // result ignored: the line may refuse parts of it
  const int result = close(fd_);
  fd_ = -1;
  return result == 0 ? 1 : 0;
}

uint32_t SerialPort::StoredBaudRate() const { return SpeedToRate(cfgetospeed(&lineSettings_)); }

int SerialPort::SetBaudRate(uint32_t rate) {
  const termios previous = lineSettings_;
  speed_t speed;
  if (!RateToSpeed(rate, &speed)) return 0;  // a rate the line cannot carry: nothing changes
  cfsetispeed(&lineSettings_, speed);
  cfsetospeed(&lineSettings_, speed);
  // tcsetattr succeeds when any part of the request took effect, so read the rate back.
  termios applied{};
  const bool ok = fd_ >= 0 && tcsetattr(fd_, TCSANOW, &lineSettings_) == 0 && tcgetattr(fd_, &applied) == 0 &&
                  cfgetospeed(&applied) == speed;
  if (!ok) {
    cfsetispeed(&lineSettings_, cfgetispeed(&previous));
    cfsetospeed(&lineSettings_, cfgetospeed(&previous));
    return 0;
  }
  return 1;
}

bool SerialPort::ApplyTimeouts() {
  ++timeoutApplies_;
  if (fd_ < 0 || fcntl(fd_, F_GETFD) < 0) return false;
  appliedRead_ = timeouts_;
  appliedWriteMultiplier_ = timeouts_.writeTotalTimeoutMultiplier;
  appliedWriteConstant_ = timeouts_.writeTotalTimeoutConstant;
  return true;
}

int SerialPort::Write(const void* bytes, uint32_t count, uint32_t* written) {
  uint32_t done = 0;
  if (written != nullptr) *written = 0;
  if (fd_ < 0) return 0;
  Clock::time_point deadline;
  const bool limited = TotalDeadline(appliedWriteMultiplier_, appliedWriteConstant_, count, &deadline);
  const auto* p = static_cast<const uint8_t*>(bytes);
  int result = 1;
  while (done < count) {
    const ssize_t n = write(fd_, p + done, count - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      result = 0;
      break;
    }
    // The output queue is full: wait for room, within the write time-out. A write
    // that times out succeeds with fewer bytes written, as on the device.
    pollfd pfd{fd_, POLLOUT, 0};
    const int wait = limited ? MillisecondsLeft(deadline) : -1;
    if (limited && wait == 0) break;
    const int ready = poll(&pfd, 1, wait);
    if (ready < 0 && errno != EINTR) {
      result = 0;
      break;
    }
    if (ready > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(pfd.revents & POLLOUT)) {
      result = 0;
      break;
    }
  }
  if (written != nullptr) *written = done;
  return result;
}

uint32_t SerialPort::TakeBuffered(uint8_t* out, uint32_t count) {
  std::lock_guard<std::mutex> lock(readBufferMutex_);
  const uint32_t n = std::min(count, readEnd_ - readStart_);
  std::memcpy(out, readBuffer_ + readStart_, n);
  readStart_ += n;
  if (readStart_ == readEnd_) readStart_ = readEnd_ = 0;
  return n;
}

// Waits up to waitMs (-1: no limit) for bytes and reads what is there into the
// buffer. False on a failure of the line; timedOut tells a quiet line.
bool SerialPort::FillReadBuffer(int waitMs, bool* timedOut) {
  *timedOut = false;
  for (;;) {
    // The wake descriptor beside the line: a stop request ends the wait at once.
    pollfd pfd[2] = {{fd_, POLLIN, 0}, {readWake_.Descriptor(), POLLIN, 0}};
    const int ready = poll(pfd, readWake_.Descriptor() >= 0 ? 2 : 1, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0 || (pfd[1].revents & POLLIN)) {
      if (ready != 0) readWake_.Drain();
      *timedOut = true;
      return true;
    }
    if (!(pfd[0].revents & POLLIN)) return false;  // hang-up or error without data
    std::lock_guard<std::mutex> lock(readBufferMutex_);
    const ssize_t n = read(fd_, readBuffer_ + readEnd_, sizeof(readBuffer_) - readEnd_);
    if (n > 0) {
      readEnd_ += static_cast<uint32_t>(n);
      return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    return false;  // end of file (the line is gone) or a read error
  }
}

int SerialPort::Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs) {
  if (read != nullptr) *read = 0;
  if (timeoutMs != timeouts_.readTotalTimeoutConstant) {
    const uint32_t previous = timeouts_.readTotalTimeoutConstant;
    timeouts_.readTotalTimeoutConstant = timeoutMs;
    if (!ApplyTimeouts()) timeouts_.readTotalTimeoutConstant = previous;
  }
  if (fd_ < 0) return 0;

  auto* out = static_cast<uint8_t*>(buffer);
  const SerialTimeouts& t = appliedRead_;
  // The serial time-out record's special forms: interval MAXDWORD with no total limit
  // returns at once with what is there; with multiplier MAXDWORD and a constant it
  // waits for the first byte only.
  const bool returnAtOnce = t.readIntervalTimeout == kMaxDword && t.readTotalTimeoutMultiplier == 0 &&
                            t.readTotalTimeoutConstant == 0;
  const bool returnOnFirst = t.readIntervalTimeout == kMaxDword &&
                             t.readTotalTimeoutMultiplier == kMaxDword && t.readTotalTimeoutConstant != 0 &&
                             t.readTotalTimeoutConstant != kMaxDword;
  Clock::time_point deadline;
  const bool limited = returnOnFirst ? TotalDeadline(0, t.readTotalTimeoutConstant, count, &deadline)
                                     : TotalDeadline(t.readTotalTimeoutMultiplier, t.readTotalTimeoutConstant,
                                                     count, &deadline);
  const bool intervalLimited = t.readIntervalTimeout != 0 && t.readIntervalTimeout != kMaxDword;

  uint32_t got = 0;
  int result = 1;
  while (got < count) {
    got += TakeBuffered(out + got, count - got);
    if (got == count || (got > 0 && (returnAtOnce || returnOnFirst))) break;
    int wait = -1;
    if (returnAtOnce)
      wait = 0;
    else if (limited)
      wait = MillisecondsLeft(deadline);
    if (intervalLimited && got > 0)
      wait = wait < 0
                 ? static_cast<int>(std::min<uint32_t>(t.readIntervalTimeout, 0x7FFFFFFF))
                 : std::min(wait, static_cast<int>(std::min<uint32_t>(t.readIntervalTimeout, 0x7FFFFFFF)));
    bool timedOut = false;
    if (!FillReadBuffer(wait, &timedOut)) {
      result = 0;
      break;
    }
    if (timedOut) break;
  }
  if (read != nullptr) *read = got;
  return result;
}

void SerialPort::Purge() {
  {
    std::lock_guard<std::mutex> lock(readBufferMutex_);
    readStart_ = readEnd_ = 0;
  }
  if (fd_ >= 0) tcflush(fd_, TCIOFLUSH);
}

int SerialPort::Drain() {
  if (fd_ < 0) return 0;
  while (tcdrain(fd_) != 0)
    if (errno != EINTR) return 0;
  return 1;
}

int SerialPort::ReadSome(void* buffer, uint32_t max, uint32_t* read, uint32_t timeoutMs) {
  if (read != nullptr) *read = 0;
  if (max == 0) return 1;
  uint32_t got = 0;
  const int result = Read(buffer, 1, &got, timeoutMs);
  // A port that stands in for the line (its own Read) keeps nothing here.
  if (result != 0 && got == 1) got += TakeBuffered(static_cast<uint8_t*>(buffer) + 1, max - 1);
  if (read != nullptr) *read = got;
  return result;
}

void SerialPort::WakeReader() { readWake_.Set(); }
