#pragma once
// Test peers for the board receiver: a port that records what is written and answers
// from a script in memory, and a scripted receiver on a pseudo-terminal. Header only,
// for tests and benchmarks.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SerialPort.h"

namespace receiver::testing {

// "$PQVRR,ACK" style reply line with its checksum and CR LF.
inline std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return body + tail;
}

// One answer of a test peer: bytes sent after a delay.
struct Reply {
  std::string bytes;
  uint32_t delayMs = 0;
};

// A port in memory. Every complete line written is recorded and handed to the
// responder; the replies it returns are what the reader thread reads, each after its
// delay.
class ScriptedPort : public SerialPort {
 public:
  using Responder = std::function<std::vector<Reply>(const std::string& line)>;

  explicit ScriptedPort(Responder responder = {}) : responder_(std::move(responder)) {}
  ~ScriptedPort() override = default;

  void SetResponder(Responder responder) {
    std::lock_guard<std::mutex> guard(mutex_);
    responder_ = std::move(responder);
  }

  void Open(const std::wstring& name) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (failOpen_) return;
    open_ = true;
    portName_ = name;
  }
  bool IsOpen() const override {
    std::lock_guard<std::mutex> guard(mutex_);
    return open_;
  }
  int Close() override {
    std::lock_guard<std::mutex> guard(mutex_);
    open_ = false;
    readable_.notify_all();
    return 1;
  }
  int SetBaudRate(uint32_t rate) override {
    std::lock_guard<std::mutex> guard(mutex_);
    rates_.push_back(rate);
    return 1;
  }
  void Purge() override {}

  int Write(const void* bytes, uint32_t count, uint32_t* written) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (written != nullptr) *written = 0;
    if (!open_) return 0;
    const std::string text(static_cast<const char*>(bytes), count);
    written_ += text;
    pending_ += text;
    for (size_t end; (end = pending_.find("\r\n")) != std::string::npos;) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 2);
      if (!responder_) continue;
      for (const Reply& reply : responder_(line)) Schedule(reply);
    }
    readable_.notify_all();
    if (written != nullptr) *written = count;
    return 1;
  }

  int Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs) override {
    std::unique_lock<std::mutex> lock(mutex_);
    *read = 0;
    const auto deadline =
        Clock::now() +
        std::chrono::milliseconds(readWaitCapMs_ != 0 ? std::min(timeoutMs, readWaitCapMs_) : timeoutMs);
    for (;;) {
      if (!open_) return 0;
      MoveDueReplies();
      if (!input_.empty()) break;
      auto wake = deadline;
      for (const Due& due : later_) wake = std::min(wake, due.when);
      if (Clock::now() >= deadline) return 1;
      readable_.wait_until(lock, wake);
    }
    auto* out = static_cast<char*>(buffer);
    while (*read < count && !input_.empty()) {
      out[(*read)++] = input_.front();
      input_.pop_front();
    }
    return 1;
  }

  // Bytes the receiver reads as if the peer had sent them unasked.
  void Inject(const std::string& bytes, uint32_t delayMs = 0) {
    std::lock_guard<std::mutex> guard(mutex_);
    Schedule({bytes, delayMs});
    readable_.notify_all();
  }
  // Ends every read after at most ms without data, so that a reader notices a stop
  // request sooner than its own read time-out (for tests that stop many readers).
  void CapReadWait(uint32_t ms) {
    std::lock_guard<std::mutex> guard(mutex_);
    readWaitCapMs_ = ms;
  }
  void FailOpen(bool fail) {
    std::lock_guard<std::mutex> guard(mutex_);
    failOpen_ = fail;
  }

  std::string Written() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return written_;
  }
  std::string TakeWritten() {
    std::lock_guard<std::mutex> guard(mutex_);
    std::string all;
    all.swap(written_);
    return all;
  }
  std::vector<uint32_t> Rates() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return rates_;
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Due {
    Clock::time_point when;
    std::string bytes;
  };

  void Schedule(const Reply& reply) {
    later_.push_back({Clock::now() + std::chrono::milliseconds(reply.delayMs), reply.bytes});
  }
  // Replies whose time has come, in the order they were scheduled.
  void MoveDueReplies() {
    const auto now = Clock::now();
    for (auto it = later_.begin(); it != later_.end();) {
      if (it->when <= now) {
        input_.insert(input_.end(), it->bytes.begin(), it->bytes.end());
        it = later_.erase(it);
      } else {
        ++it;
      }
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable readable_;
  Responder responder_;
  bool open_ = false;
  bool failOpen_ = false;
  uint32_t readWaitCapMs_ = 0;
  std::string written_, pending_;
  std::deque<char> input_;
  std::deque<Due> later_;
  std::vector<uint32_t> rates_;
};

// A scripted receiver on the master side of a pseudo-terminal. The program opens the
// slave path with its real SerialPort. The script sees each complete line the program
// writes and returns the replies to send, each after its delay. With an answer rate set,
// the peer stays silent unless the slave side is set to that rate, as a receiver at
// another baud rate would.
class PtyPeer {
 public:
  using Script = std::function<std::vector<Reply>(const std::string& line)>;

  explicit PtyPeer(Script script = {}) : script_(std::move(script)) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    slavePath_ = name;
    thread_ = std::thread([this] { Loop(); });
  }
  ~PtyPeer() { HangUp(); }
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  bool Ready() const { return !slavePath_.empty(); }
  const std::string& SlavePath() const { return slavePath_; }
  std::wstring SlaveName() const { return std::wstring(slavePath_.begin(), slavePath_.end()); }

  void SetScript(Script script) {
    std::lock_guard<std::mutex> guard(mutex_);
    script_ = std::move(script);
  }
  void SetAnswerRate(speed_t rate) { answerRate_ = rate; }
  // The line speed the program set on the slave side.
  speed_t SlaveSpeed() const {
    termios settings{};
    if (tcgetattr(master_, &settings) != 0) return 0;
    return cfgetospeed(&settings);
  }
  // Hangs up the line: the program's next read fails, as when a cable is pulled.
  void HangUp() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
  }

  // Bytes sent unasked (periodic output).
  void Send(const std::string& bytes, uint32_t delayMs = 0) {
    std::lock_guard<std::mutex> guard(mutex_);
    Schedule(bytes, delayMs);
  }

  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return lines_;
  }
  void ClearLines() {
    std::lock_guard<std::mutex> guard(mutex_);
    lines_.clear();
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Due {
    Clock::time_point when;
    std::string bytes;
  };

  void Schedule(const std::string& bytes, uint32_t delayMs) {
    due_.push_back({Clock::now() + std::chrono::milliseconds(delayMs), bytes});
  }

  bool AtAnswerRate() const {
    if (answerRate_ == 0) return true;
    termios settings{};
    if (tcgetattr(master_, &settings) != 0) return false;
    return cfgetospeed(&settings) == answerRate_;
  }

  void Loop() {
    std::string pending;
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      poll(&fd, 1, 2);
      if (fd.revents & POLLIN) {
        char buffer[512];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) pending.append(buffer, static_cast<size_t>(n));
      }
      for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.push_back(line);
        if (script_ && AtAnswerRate()) {
          for (const Reply& reply : script_(line)) Schedule(reply.bytes, reply.delayMs);
        }
      }
      std::vector<std::string> now;
      {
        std::lock_guard<std::mutex> guard(mutex_);
        const auto t = Clock::now();
        for (auto it = due_.begin(); it != due_.end();) {
          if (it->when <= t) {
            now.push_back(it->bytes);
            it = due_.erase(it);
          } else {
            ++it;
          }
        }
      }
      for (const std::string& bytes : now) {
        if (!AtAnswerRate()) continue;
        size_t done = 0;
        while (done < bytes.size()) {
          const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
          if (n <= 0) break;
          done += static_cast<size_t>(n);
        }
      }
    }
  }

  int master_ = -1, slave_ = -1;
  std::string slavePath_;
  mutable std::mutex mutex_;
  Script script_;
  std::vector<std::string> lines_;
  std::deque<Due> due_;
  std::atomic<speed_t> answerRate_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace receiver::testing
