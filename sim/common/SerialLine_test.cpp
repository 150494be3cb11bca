/*
 * Runs the serial line against a real pseudo-terminal, with the test playing the program on the
 * slave side, and also checks the line splitter and the traffic log. Bytes go out through Send and
 * are read from the slave; bytes written to the slave come in through PollEvents and OnReady.
 * Changing the speed on the slave is what makes the rates differ. The last test adds an event
 * loop, whose timers let a burst out bit by bit.
 */
#include "sim/common/SerialLine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

// The program's side of the line: the slave opened raw at a rate.
int OpenSlave(const std::string& path, speed_t speed) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios t{};
  tcgetattr(fd, &t);
  // Raw mode turns off echo, line buffering and CR/LF translation, any of which would alter the
  // bytes that the tests compare.
  cfmakeraw(&t);
  cfsetspeed(&t, speed);
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}

std::string ReadAll(int fd) {
  std::string out;
  char buffer[1024];
  pollfd p{fd, POLLIN, 0};
  // Ends after 100 ms without input, so an empty result means that nothing arrived in that time.
  while (poll(&p, 1, 100) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

void Pump(SerialLine& line, std::string* received, bool* framingError) {
  pollfd p{line.MasterFd(), line.PollEvents(), 0};
  // With no peer PollEvents gives 0 and the step is skipped; otherwise one poll and one OnReady
  // handle what is waiting.
  if (p.events && poll(&p, 1, 200) > 0) line.OnReady(p.revents, received, framingError);
}

TEST(SerialLine, BytesCrossOnlyAtTheSameRate) {
  platform::PseudoTerminal pty;
  std::string error;
  ASSERT_TRUE(pty.Open(&error)) << error;
  TrafficLog log;
  SerialLine line(pty, 57600, log, 7);

  EXPECT_FALSE(pty.PeerPresent());
  EXPECT_FALSE(line.Send("$GPGGA,lost\r\n"));  // nobody listening: dropped, not queued

  int slave = OpenSlave(pty.SlavePath(), B57600);
  ASSERT_GE(slave, 0);
  EXPECT_TRUE(pty.PeerPresent());
  EXPECT_EQ(pty.PeerBaudRate(), 57600u);
  EXPECT_TRUE(line.Send("$PQVRR,ACK*hh\r\n"));
  EXPECT_EQ(ReadAll(slave), "$PQVRR,ACK*hh\r\n");  // and not the line sent while absent

  ASSERT_EQ(write(slave, "$PQVRQ,PRT\r\n", 12), 12);
  std::string received;
  bool framing = false;
  Pump(line, &received, &framing);
  EXPECT_EQ(received, "$PQVRQ,PRT\r\n");
  EXPECT_FALSE(framing);

  // The program moves to 9600: what the simulator sends is noise, what it receives
  // is discarded.
  termios t{};
  tcgetattr(slave, &t);
  cfsetspeed(&t, B9600);
  tcsetattr(slave, TCSANOW, &t);
  std::string text(200, 'R');
  text += "$GPGGA\r\n";
  EXPECT_FALSE(line.Send(text));
  std::string noise = ReadAll(slave);
  // Each byte is replaced by one noise byte, 208 in all here, and none stays below 0x80, so
  // neither "$" nor a line end gets through. As PaceNoise was not called, they cross at once.
  EXPECT_EQ(noise.size(), text.size());
  for (unsigned char c : noise) EXPECT_GE(c, 0x80);
  ASSERT_EQ(write(slave, "$PQVRQ,PRT\r\n", 12), 12);
  received.clear();
  // The rate is looked up when the bytes are read, so they count as sent at 9600 while the port is
  // still at 57600.
  Pump(line, &received, &framing);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(framing);

  line.SetWrongRateOutput(WrongRateOutput::kSilence);
  line.Send("$GPGGA\r\n");
  EXPECT_EQ(ReadAll(slave), "");

  // The simulator follows: the line works again.
  line.SetOwnBaud(9600);
  EXPECT_TRUE(line.Send("$PQVRR,ACK\r\n"));
  EXPECT_EQ(ReadAll(slave), "$PQVRR,ACK\r\n");
  close(slave);
  EXPECT_FALSE(pty.PeerPresent());
  EXPECT_EQ(line.PollEvents(), 0);
}

TEST(SerialLine, LineAssemblerKeepsTerminatorsAndDropsOverlongLines) {
  LineAssembler a(16);
  std::vector<std::string> lines;
  auto collect = [&lines](const std::string& l) { lines.push_back(l); };
  // The first line comes in two pieces and is 12 bytes long, within the limit of 16. The run of 40
  // passes the limit at its 17th byte, and everything up to its LF is dropped; the line after it
  // is whole again.
  a.Feed("$PQVRQ,S", collect);
  a.Feed("TI\r\n$X\n", collect);
  a.Feed(std::string(40, 'A') + "\r\n$PQVRQ,PEM\r\n", collect);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "$PQVRQ,STI\r\n");
  EXPECT_EQ(lines[1], "$X\n");
  EXPECT_EQ(lines[2], "$PQVRQ,PEM\r\n");
  a.Feed("$PQV", collect);
  // Forgets the "$PQV" already held, so the next line starts at "RQ".
  a.Reset();
  a.Feed("RQ,STI\r\n", collect);
  EXPECT_EQ(lines.back(), "RQ,STI\r\n");
}

TEST(TrafficLog, MarksDirectionsAndHidesSecrets) {
  char path[] = "/tmp/ombrel-sim-log-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    // The inner block ends the log's life before the file is read back.
    TrafficLog log;
    std::string error;
    ASSERT_TRUE(log.Open(path, &error)) << error;
    log.SetRedactor([](std::string_view line) {
      std::string s(line);
      // Replaces what stands between "PWD," and the next comma or line end; the fields around it
      // stay as they are.
      if (auto p = s.find("PWD,"); p != std::string::npos)
        s.replace(p + 4, s.find_first_of(",\r\n", p + 4) - p - 4, "<hidden>");
      return s;
    });
    log.Received("$PQVRS,NTR,PAR,PWD,secret,TYP,0\r\n");
    log.Received("$PQVRQ,STI\n");
    log.Sent("RECEIVER VERSION: 1\r\nGNSS fw: 2\r\n");
    log.Note("rate 9600");
  }
  FILE* f = fopen(path, "rb");
  char buffer[512];
  size_t n = fread(buffer, 1, sizeof buffer, f);
  fclose(f);
  unlink(path);
  // Received lines carry no mark and keep their terminators, sent lines get "> " and end in a bare
  // LF, and notes get "# ".
  EXPECT_EQ(
      std::string(buffer, n),
      "$PQVRS,NTR,PAR,PWD,<hidden>,TYP,0\r\n$PQVRQ,STI\n> RECEIVER VERSION: 1\n> GNSS fw: 2\n# rate 9600\n");
}

TEST(SerialLine, PacedOutputReadsAsNoiseUntilTheRatesMatchThenAsSent) {
  platform::PseudoTerminal pty;
  std::string error;
  ASSERT_TRUE(pty.Open(&error)) << error;
  TrafficLog log;
  SerialLine line(pty, 9600, log, 7);
  EventLoop loop;
  line.PaceNoise(loop);
  int slave = OpenSlave(pty.SlavePath(), B57600);
  ASSERT_GE(slave, 0);
  // 960 bytes of 10 bits fill 9600 baud for one second. A 10 ms tick carries 96 bits, so it
  // releases 9 bytes and keeps 6 bits for the next, which then releases 10.
  const std::string text(960, 'R');  // a second of the wire at 9600 baud
  std::string early;
  loop.After(std::chrono::milliseconds(0), [&] { EXPECT_FALSE(line.Send(text)); });
  loop.After(std::chrono::milliseconds(250), [&] {
    // Reads what has crossed as noise before the rate changes; the next tick finds equal rates and
    // sends the whole rest unchanged.
    early = ReadAll(slave);
    termios t{};
    tcgetattr(slave, &t);
    cfsetspeed(&t, B9600);  // the program comes to the simulator's rate halfway
    tcsetattr(slave, TCSANOW, &t);
  });
  loop.After(std::chrono::milliseconds(300), [&] { loop.Stop(); });
  loop.Run();
  const std::string all = early + ReadAll(slave);
  ASSERT_EQ(all.size(), text.size());
  size_t noise = 0;
  while (noise < all.size() && static_cast<unsigned char>(all[noise]) >= 0x80) ++noise;
  // "R" is below 0x80, so the first byte under that value marks where the noise ends and the text
  // begins.
  EXPECT_GT(noise, 0u);                              // the start of the burst, at the wrong rate
  EXPECT_LT(noise, text.size());                     // not all at once: the wire takes its time
  EXPECT_EQ(all.substr(noise), text.substr(noise));  // the rest, at the right rate
  close(slave);
}

}  // namespace
}  // namespace sim
