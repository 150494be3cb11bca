// NMEA over TCP: what clients get, a client that stops reading, and the client limit.
#include "receiver/NmeaTcpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "receiver/ReceiverTestSupport.h"

namespace {

using namespace std::chrono_literals;
using receiver::NmeaTcpServer;
using receiver::fixtures::WithChecksum;

// 80 bytes with checksum and line end; the sizes in the tests below build on that.
const std::string kGga =
    WithChecksum("$GPGGA,103637.00,4807.037763,N,01131.002250,E,1,18,0.8,546.387,M,47.000,M,,");
const std::string kRmc = WithChecksum("$GNRMC,103637.00,A,4807.0,N,01131.0,E,0.0,0.0,221226,,,A");
// A kind the relay filter rejects, so no client may ever see it.
const std::string kReply = WithChecksum("$PQVRR,NTR,CFG,caster,2101,user,secret");

// Returns -1 on failure. Success means the kernel finished the handshake, perhaps before the
// server's thread has accepted the client, so tests call WaitForClients before they offer
// anything.
int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads until `text` has arrived whole, the peer closes, or `limit` passes.
std::string ReadUntil(int fd, const std::string& text, std::chrono::milliseconds limit) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waiting in slices of 50 ms brings the loop back to its deadline check even when nothing
    // arrives.
    if (poll(&p, 1, 50) != 1) continue;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    // May hold bytes past the text if they came in the same read, so comparing the whole result
    // also shows up extra output.
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Reads exactly `size` bytes unless the peer closes or `limit` passes.
std::string ReadUntilSize(int fd, size_t size, std::chrono::milliseconds limit) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (got.size() < size && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) != 1) continue;
    char buffer[4096];
    // Capped at what is still missing, so later bytes stay in the socket for the next call.
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, size - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// True once the server has `count` clients, within a bounded wait.
bool WaitForClients(const NmeaTcpServer& server, size_t count) {
  // The count changes on the server's thread some time after a connect or close returns here,
  // hence the polling.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (server.Clients() != count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  return server.Clients() == count;
}

// Filled on the server's thread and read on the test's, hence the mutex. The callback keeps a
// pointer to this object, so declare it before the server: the server is then destroyed, and its
// thread joined, first.
struct LogLines {
  std::mutex mutex;
  std::vector<std::string> lines;
  NmeaTcpServer::Log Sink() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    };
  }
  // Waits, bounded, for a line holding `text`: the server logs after it acts.
  bool Has(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
      {
        // Held for one look at a time; keeping it through the sleep would block the server's
        // thread in its log call.
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& line : lines)
          if (line.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
};

TEST(NmeaTcpServer, EveryClientGetsTheRelayedSentencesWholeAndNothingElse) {
  NmeaTcpServer server;
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  const int first = Connect(server.Port());
  const int second = Connect(server.Port());
  ASSERT_TRUE(WaitForClients(server, 2));
  // Written to by a client: read and thrown away, never an error.
  ASSERT_EQ(write(first, "?WATCH\r\n", 8), 8);

  server.Offer(kGga);
  server.Offer(kReply);
  server.Offer(kRmc);
  // kRmc was offered last, so once it is in, a leaked kReply would stand between the two and break
  // the equality.
  for (const int fd : {first, second}) EXPECT_EQ(ReadUntil(fd, kRmc, 5s), kGga + kRmc);
  close(first);
  close(second);
  EXPECT_TRUE(WaitForClients(server, 0));
}

// The limit of 16384 bytes holds 204 sentences of 80 bytes. The loop offers 1.6 MB, which the
// stalled client cannot absorb, while the other client never has more than 4000 bytes outstanding.
TEST(NmeaTcpServer, AClientThatStopsReadingIsDroppedAndTheOthersGetEverything) {
  LogLines log;
  NmeaTcpServer server(log.Sink(), {.maxClients = 4, .maxQueuedBytes = 16384});
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  const int stalled = Connect(server.Port());
  int small = 1024;  // the stalled client's socket fills soon, so its queue must hold the rest
  setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  const int reader = Connect(server.Port());
  ASSERT_TRUE(WaitForClients(server, 2));

  // Far more than the stalled client's socket and queue can hold; the reader catches up
  // every 50 sentences (4 kB), well inside its queue.
  std::string expected, got;
  for (int i = 0; i < 20000; ++i) {
    server.Offer(kGga);
    expected += kGga;
    // Offer never waits, so this read paces the loop. At i = 49 expected holds 4000 bytes and got
    // none, so 4000 are read; i = 99 reads the next 4000.
    if (i % 50 == 49) got += ReadUntilSize(reader, expected.size() - got.size(), 5s);
  }
  server.Offer(kRmc);
  expected += kRmc;
  got += ReadUntil(reader, kRmc, 10s);
  EXPECT_EQ(got.size(), expected.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both strings of 1.6 MB.
  EXPECT_TRUE(got == expected) << "the reader lost or split sentences";
  EXPECT_TRUE(WaitForClients(server, 1)) << "the stalled client stays";
  EXPECT_TRUE(log.Has("dropped: it did not keep up"));
  // Exactly one: a client that leaves by itself is not counted, and the reader must not have been
  // dropped.
  EXPECT_EQ(server.DroppedClients(), 1u);
  close(stalled);
  close(reader);
}

TEST(NmeaTcpServer, AClientBeyondTheLimitIsClosedAndTheOthersStay) {
  LogLines log;
  NmeaTcpServer server(log.Sink(), {.maxClients = 2, .maxQueuedBytes = 4096});
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  const int a = Connect(server.Port());
  const int b = Connect(server.Port());
  ASSERT_TRUE(WaitForClients(server, 2));
  const int refused = Connect(server.Port());
  // The connect itself succeeds, since the server accepts before it refuses. An empty result could
  // also come from the time-out, so the log line checked next is what proves the refusal.
  EXPECT_EQ(ReadUntil(refused, "never", 5s), "") << "closed without a sentence";
  EXPECT_TRUE(log.Has("refused: 2 clients are connected already"));
  server.Offer(kGga);
  EXPECT_EQ(ReadUntil(a, kGga, 5s), kGga);
  EXPECT_EQ(ReadUntil(b, kGga, 5s), kGga);
  for (const int fd : {a, b, refused}) close(fd);
}

TEST(NmeaTcpServer, AnAddressThatIsNotAnIpLiteralIsRefused) {
  NmeaTcpServer server;
  std::string error;
  // A host name is not looked up: Start fails while parsing, before it opens a socket or starts
  // the thread, so the fixed port is never bound.
  EXPECT_FALSE(server.Start("gps.example", 10110, &error));
  EXPECT_NE(error.find("not an IP address"), std::string::npos) << error;
}

}  // namespace
