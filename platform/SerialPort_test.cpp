/*
 * Exercises SerialPort against a pseudo-terminal, so the real termios, poll and flock calls run
 * with no hardware attached. A test writes and reads the far end through the master descriptor,
 * while the port opens the slave by its path and a second slave descriptor shows which line
 * settings are in force. Tests that need an open port share a fixture that opens it before the
 * body and closes it afterwards; those about opening, closing or destruction build their own.
 * Elapsed-time checks leave slack around the time-outs, and the last tests run a reader on a
 * second thread to cover stopping and waking.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Text.h"
#include "platform/WorkerThread.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal: the test plays the receiver on the master side; the port
// under test opens the slave by its path.
class Pty {
 public:
  Pty() {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    path_ = ttyname(slave_);
  }
  ~Pty() {
    CloseMaster();
    close(slave_);
  }
  void CloseMaster() {
    // The reset to -1 lets a test close the master early and the destructor call this again
    // without closing a reused descriptor number.
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  void Send(const std::string& bytes) {
    // ASSERT_EQ leaves only this helper on failure; the calling test goes on.
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  std::string Receive(size_t count) {
    std::string got(count, '\0');
    size_t have = 0;
    while (have < count) {
      // Blocks until bytes come, so ask only for what the port has already written; end of file or
      // an error gives a short string.
      const ssize_t n = read(master_, got.data() + have, count - have);
      if (n <= 0) break;
      have += n;
    }
    got.resize(have);
    return got;
  }
  termios LineSettings() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  void Apply(const termios& t) { tcsetattr(slave_, TCSANOW, &t); }
  void SetSpeed(speed_t speed) {
    termios t = LineSettings();
    cfsetspeed(&t, speed);
    Apply(t);
  }
  std::wstring Name() const { return platform::Utf8ToWide(path_); }

 private:
  // slave_ stays open for the whole test, so the line settings can still be read after the port
  // under test has closed its own descriptor.
  int master_ = -1, slave_ = -1;
  std::string path_;
};

// Lets tests see the descriptor and set time-outs the way a receiver never does.
class InspectablePort : public SerialPort {
 public:
  int Descriptor() const { return fd_; }
  // Edits here change only the stored record. Read and Write use the applied copy, which follows
  // at the next Read whose timeoutMs differs from the stored constant.
  SerialTimeouts& StoredTimeouts() { return timeouts_; }
};

// TearDown has to close the port because its destructor does not. A test that already closed it is
// fine, since a second Close returns 1.
class OpenPort : public testing::Test {
 protected:
  void SetUp() override {
    port.Open(pty.Name());
    ASSERT_TRUE(port.IsOpen());
  }
  void TearDown() override { port.Close(); }
  Pty pty;
  InspectablePort port;
};

TEST(SerialPortOpen, MissingDeviceStaysClosedAndChangesNothing) {
  SerialPort port;
  port.Open(L"/dev/no-such-serial-port");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(port.PortName().empty());
  // The 10 and 1000 write defaults are stored only once an open has succeeded, so a failed one
  // leaves zeros.
  EXPECT_EQ(port.Timeouts().writeTotalTimeoutConstant, 0u);
  uint32_t n = 99;
  char byte;
  EXPECT_EQ(port.Read(&byte, 1, &n, 10), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(port.Write("x", 1, &n), 0);
  EXPECT_EQ(port.Close(), 1) << "closing a closed port succeeds";
}

TEST(SerialPortOpen, AppliesRaw8N1AndKeepsTheDriversBaudRate) {
  Pty pty;
  pty.SetSpeed(B4800);
  termios before = pty.LineSettings();
  before.c_cflag |= PARENB | CSTOPB;
  before.c_cflag = (before.c_cflag & ~CSIZE) | CS7;
  pty.Apply(before);  // 7E2: Open must make it 8N1

  SerialPort port;
  port.Open(pty.Name());
  ASSERT_TRUE(port.IsOpen());
  const termios after = pty.LineSettings();
  EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO), 0u) << "no line discipline on a receiver line";
  EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B4800));
  EXPECT_EQ(port.StoredBaudRate(), 4800u);
  EXPECT_EQ(port.PortName(), pty.Name());
  EXPECT_EQ(port.Timeouts().writeTotalTimeoutMultiplier, 10u);
  EXPECT_EQ(port.Timeouts().writeTotalTimeoutConstant, 1000u);
  EXPECT_EQ(port.TimeoutApplyCount(), 0u) << "the write time-out waits for the first Read";

  port.Open(L"/dev/null");  // already open: nothing happens
  EXPECT_EQ(port.PortName(), pty.Name());

  // An flock belongs to the open file description, so a second open conflicts even within one
  // process.
  SerialPort second;
  second.Open(pty.Name());
  EXPECT_FALSE(second.IsOpen()) << "the port is not shared";
  EXPECT_EQ(port.Close(), 1);
  EXPECT_FALSE(port.IsOpen());
  second.Open(pty.Name());
  EXPECT_TRUE(second.IsOpen()) << "free again after Close";
  second.Close();
}

TEST(SerialPortOpen, CloseGivesTheLineBackAsItWasBeforeOpen) {
  Pty pty;
  termios before = pty.LineSettings();
  cfsetspeed(&before, B4800);
  before.c_cflag &= ~CLOCAL;
  before.c_cflag = (before.c_cflag & ~CSIZE) | CS7;
  before.c_lflag |= ICANON | ECHO;
  before.c_cc[VMIN] = 1;
  before.c_cc[VTIME] = 5;
  pty.Apply(before);
  // Read back because the driver may adjust what it was given; the comparisons after Close need
  // the values it really holds.
  before = pty.LineSettings();  // as the driver keeps them

  SerialPort port;
  port.Open(pty.Name());
  ASSERT_TRUE(port.IsOpen());
  // Moves the rate away from B4800, so that Close must restore the settings saved at open and not
  // merely the current ones.
  ASSERT_EQ(port.SetBaudRate(57600), 1);
  const termios open = pty.LineSettings();
  ASSERT_NE(open.c_cflag & CLOCAL, 0u);  // the program's settings while it runs
  ASSERT_EQ(open.c_cc[VMIN], 0);
  EXPECT_EQ(port.Close(), 1);
  const termios after = pty.LineSettings();
  EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B4800));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cc[VMIN], 1);
  EXPECT_EQ(after.c_cc[VTIME], 5);
}

TEST(SerialPortOpen, ADeviceWithoutLineSettingsIsRefused) {
  SerialPort port;
  // The path opens, but tcgetattr fails on something that is not a terminal, so Open closes the
  // descriptor again.
  port.Open(L"/dev/null");
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(OpenPort, ReadTimesOutWithNoData) {
  char byte;
  uint32_t n = 99;
  const auto start = Clock::now();
  EXPECT_EQ(port.Read(&byte, 1, &n, 150), 1);
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(n, 0u);
  // Below 150 because the remaining time is cut to whole milliseconds: 149.9 left becomes a poll
  // of 149.
  EXPECT_GE(elapsed, 140ms);
  EXPECT_LT(elapsed, 1000ms);
}

TEST_F(OpenPort, ReadsAByteThatArrivesWhileWaiting) {
  std::thread receiver([&] {
    std::this_thread::sleep_for(50ms);
    pty.Send("$");
  });
  char byte = 0;
  uint32_t n = 0;
  EXPECT_EQ(port.Read(&byte, 1, &n, 1000), 1);
  receiver.join();
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(byte, '$');
}

TEST_F(OpenPort, ServesBytesOneByOneInOrderAndPurgeDiscardsTheRest) {
  pty.Send("ABC");
  std::this_thread::sleep_for(20ms);
  std::string got;
  for (int i = 0; i < 2; ++i) {
    char byte = 0;
    uint32_t n = 0;
    ASSERT_EQ(port.Read(&byte, 1, &n, 200), 1);
    ASSERT_EQ(n, 1u);
    got += byte;
  }
  EXPECT_EQ(got, "AB");
  // By now 'C' normally sits in the port's own buffer, where flushing the driver's queue alone
  // would not reach it.
  port.Purge();
  char byte;
  uint32_t n = 99;
  EXPECT_EQ(port.Read(&byte, 1, &n, 50), 1);
  EXPECT_EQ(n, 0u) << "Purge drops what was already read ahead";

  pty.Send("0123456789");
  char block[16] = {};
  EXPECT_EQ(port.Read(block, 10, &n, 500), 1);
  EXPECT_EQ(std::string(block, n), "0123456789");
}

TEST_F(OpenPort, AFailedReadReportsFailure) {
  pty.CloseMaster();  // the line is gone
  char byte;
  uint32_t n = 99;
  // Fails well before the 500 ms are up: a hang-up without data and an end of file both make
  // FillReadBuffer return false.
  EXPECT_EQ(port.Read(&byte, 1, &n, 500), 0);
  EXPECT_EQ(n, 0u);
}

TEST_F(OpenPort, TimeOutsAreAppliedOnlyWhenTheyChange) {
  char byte;
  uint32_t n;
  struct Step {
    uint32_t timeoutMs;
    // The stored constant is 0 after Open, so the first 20 applies; repeats do not, while 30 and
    // the return to 20 each count once more.
    unsigned appliesAfter;
  } steps[] = {{20, 1}, {20, 1}, {20, 1}, {30, 2}, {20, 3}, {20, 3}};
  for (const auto& step : steps) {
    port.Read(&byte, 1, &n, step.timeoutMs);
    EXPECT_EQ(port.TimeoutApplyCount(), step.appliesAfter) << step.timeoutMs;
    EXPECT_EQ(port.Timeouts().readTotalTimeoutConstant, step.timeoutMs);
  }
  EXPECT_EQ(port.Timeouts().writeTotalTimeoutConstant, 1000u);
}

TEST_F(OpenPort, AFailedApplyPutsThePreviousTimeOutBack) {
  char byte;
  uint32_t n;
  port.Read(&byte, 1, &n, 20);
  port.Close();
  // With the descriptor gone ApplyTimeouts fails, so Read restores 20 before it returns 0.
  EXPECT_EQ(port.Read(&byte, 1, &n, 40), 0);
  EXPECT_EQ(port.Timeouts().readTotalTimeoutConstant, 20u);
}

TEST_F(OpenPort, SetBaudRateKeepsThePreviousRateWhenApplyingFails) {
  EXPECT_EQ(port.SetBaudRate(9600), 1);
  EXPECT_EQ(port.StoredBaudRate(), 9600u);
  const termios nineSix = pty.LineSettings();
  EXPECT_EQ(cfgetospeed(&nineSix), static_cast<speed_t>(B9600));

  EXPECT_EQ(port.SetBaudRate(12345), 0) << "not a rate the line can carry";
  EXPECT_EQ(port.StoredBaudRate(), 9600u);

  EXPECT_EQ(port.SetBaudRate(115200), 1);
  const termios driver = pty.LineSettings();
  EXPECT_EQ(cfgetospeed(&driver), static_cast<speed_t>(B115200));
  EXPECT_EQ(driver.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << "the whole stored record is applied";

  port.Close();
  // The rate itself is valid here; it is the closed descriptor that fails, after the stored
  // settings were changed, so they must be rolled back to 115200.
  EXPECT_EQ(port.SetBaudRate(38400), 0);
  EXPECT_EQ(port.StoredBaudRate(), 115200u);
}

TEST_F(OpenPort, WriteReachesTheLineAndItsTimeOutBoundsAFullQueue) {
  uint32_t written = 0;
  EXPECT_EQ(port.Write("$PQVRQ,VER\r\n", 12, &written), 1);
  EXPECT_EQ(written, 12u);
  EXPECT_EQ(pty.Receive(12), "$PQVRQ,VER\r\n");

  // Nobody reads the master side: the queue fills and the write time-out ends the call.
  port.StoredTimeouts().writeTotalTimeoutMultiplier = 0;
  // With multiplier 0 the limit is 150 ms whatever the size. The default record would allow 10 *
  // 1048576 + 1000 ms for the block below, nearly three hours.
  port.StoredTimeouts().writeTotalTimeoutConstant = 150;
  char byte;
  uint32_t n;
  port.Read(&byte, 1, &n, 10);  // applies the record
  std::vector<char> big(1 << 20, 'x');
  const auto start = Clock::now();
  // A timed-out write still returns 1; only the count in written tells that it fell short.
  EXPECT_EQ(port.Write(big.data(), big.size(), &written), 1);
  EXPECT_LT(Clock::now() - start, 2000ms);
  EXPECT_LT(written, big.size());
}

TEST(SerialPort, DestructorLeavesThePortOpen) {
  Pty pty;
  auto* port = new InspectablePort;
  port->Open(pty.Name());
  ASSERT_TRUE(port->IsOpen());
  const int fd = port->Descriptor();
  delete port;
  EXPECT_NE(fcntl(fd, F_GETFD), -1) << "the owner closes; the destructor does not";
  // The descriptor outlived its port, so the test closes it.
  close(fd);
}

// The reader-thread shape of both receivers: one byte per Read with a 1000 ms
// time-out, testing the stop flag after every byte or time-out.
class ByteReader : public Runnable {
 public:
  explicit ByteReader(SerialPort& port) : port_(port) {}
  uint32_t Run() override {
    while (!stop_) {
      char byte;
      uint32_t n = 0;
      // A time-out also returns 1, with n at 0, so the loop comes back to the stop flag; only a
      // failed line ends the thread here.
      if (!port_.Read(&byte, 1, &n, 1000)) return 1;
      if (n == 1) ++bytes_;
    }
    return 0;
  }
  // Sets the flag without waking the port, so a Read in progress first runs out its time-out.
  void RequestStop() override { stop_ = true; }
  std::atomic<int> bytes_{0};

 private:
  SerialPort& port_;
  std::atomic<bool> stop_{false};
};

TEST_F(OpenPort, StopRequestEndsABlockedReaderWithinASecond) {
  ByteReader reader(port);
  WorkerThread thread(&reader);
  pty.Send("ab");
  // Waits up to two seconds for both bytes, so that the stop request meets a reader on a silent
  // line.
  for (int i = 0; i < 200 && reader.bytes_ < 2; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(reader.bytes_, 2);
  const auto start = Clock::now();
  thread.RequestStop();
  EXPECT_EQ(thread.Wait(1500), 1);
  // The last Read can hold the thread for 1000 ms at most; the other 200 ms are slack.
  EXPECT_LT(Clock::now() - start, 1200ms);
}

// A read without a time-out (0 = no limit) on a silent line ends only through the wake:
// without it this read would never return.
TEST_F(OpenPort, WakeReaderEndsAReadThatWaitsWithoutLimit) {
  // -1 means still waiting, as Read returns only 0 or 1.
  std::atomic<int> result{-1};
  uint32_t n = 99;
  std::thread reader([&] {
    char byte;
    result = port.Read(&byte, 1, &n, 0);
  });
  // Gives the reader time to block in poll; were it late, the pending wake would end its read just
  // the same.
  std::this_thread::sleep_for(50ms);
  port.WakeReader();
  for (int i = 0; i < 500 && result < 0; ++i) std::this_thread::sleep_for(10ms);
  if (result < 0) pty.Send("x");  // end the read so that the test can fail cleanly
  reader.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(n, 0u);
  // The wake is used up: the next read waits for its bytes as before.
  pty.Send("$G");
  char two[2] = {};
  // A wake left undrained would end this read at once with no bytes.
  EXPECT_EQ(port.Read(two, 2, &n, 1000), 1);
  EXPECT_EQ(std::string(two, n), "$G");
}

TEST_F(OpenPort, ReadSomeHandsOutWhatHasArrivedAfterTheFirstByte) {
  pty.Send("$GPGGA,1");
  std::string got;
  char buffer[64];
  uint32_t n = 0;
  // The bytes may arrive in several pieces, so collect until all eight are there, with a bound on
  // the tries.
  for (int i = 0; i < 20 && got.size() < 8; ++i) {
    ASSERT_EQ(port.ReadSome(buffer, sizeof buffer, &n, 500), 1);
    got.append(buffer, n);
  }
  EXPECT_EQ(got, "$GPGGA,1");
  EXPECT_LE(n, 8u);
  EXPECT_EQ(port.ReadSome(buffer, sizeof buffer, &n, 50), 1);  // quiet: nothing
  EXPECT_EQ(n, 0u);
}

}  // namespace
