// The server against hostile clients on this machine, over real sockets on loopback:
// refused clients lose their connection, a flood of them leaves the page reachable, a
// half-closed request is answered, page names are bounded and HEAD has no body.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "web/RecentPages.h"
#include "web/Server.h"
#include "web/WebTestSupport.h"

namespace web {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    source.Publish(test::TwoDialogs());
    ServerConfig config;
    config.listen.port = 0;
    server = std::make_unique<Server>(source, config);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    port = server->Port();
  }
  void TearDown() override { server->Stop(); }

  std::string Token() const { return server->Token().Text(); }
  std::string Host() const { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }
  std::string Get(const std::string& target, const std::string& method = "GET") const {
    return method + " " + target + " HTTP/1.1\r\n" + Host() + "\r\n";
  }
  // The same, the last on its connection.
  std::string GetLast(const std::string& target) const {
    return "GET " + target + " HTTP/1.1\r\n" + Host() + "Connection: close\r\n\r\n";
  }
  std::string PostEvent(const std::string& body) const {
    return "POST /api/event?token=" + Token() + " HTTP/1.1\r\n" + Host() +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
  }
  std::string Latest() const { return std::to_string(source.Latest()->revision); }

  test::ScriptedUi source;
  std::unique_ptr<Server> server;
  int port = 0;
};

// Sends `bytes` (then shuts the sending side, with halfClose) and returns what comes until
// the server closes; "(not closed)" is appended when it is still open after 3 s.
std::string Exchange(int port, const std::string& bytes, bool halfClose = false) {
  int fd = test::ConnectLoopback(port);
  if (fd < 0) return "(no connection)";
  timeval wait{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (halfClose) shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[4096];
  ssize_t n;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, size_t(n));
  close(fd);
  return n == 0 ? answer : answer + "(not closed)";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(HostileClients, EveryRefusedRequestClosesItsConnectionAfterItsAnswer) {
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"wrong token", Get("/?token=x"), "HTTP/1.1 403"},
      {"no token", Get("/api/state?since=0"), "HTTP/1.1 403"},
      {"another host", "GET /?token=" + Token() + " HTTP/1.1\r\nHost: example.com\r\n\r\n", "HTTP/1.1 403"},
      {"not JSON",
       "POST /api/event?token=" + Token() + " HTTP/1.1\r\n" + Host() + "Content-Length: 2\r\n\r\n{}",
       "HTTP/1.1 415"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three of them pipelined: the first is answered, and then the connection ends.
    std::string answer = Exchange(port, c.request + c.request + c.request);
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 80);
    EXPECT_EQ(Count(answer, "HTTP/1.1 "), 1u) << answer;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("(not closed)"), std::string::npos) << answer;
  }
  // An admitted request keeps its connection, a refused one on it still closes it.
  std::string answer =
      Exchange(port, Get("/?token=" + Token()) + Get("/?token=x") + Get("/?token=" + Token()));
  EXPECT_EQ(Count(answer, "HTTP/1.1 200"), 1u);
  EXPECT_EQ(Count(answer, "HTTP/1.1 403"), 1u);
  EXPECT_EQ(answer.find("(not closed)"), std::string::npos);
}

// A hostile client on this machine: `count` connections that send refused requests back to
// back as fast as the server takes them, and connect again whenever the server closes one.
class RefusedFlood {
 public:
  RefusedFlood(int port, size_t count, const std::string& request) : port_(port), request_(request) {
    fds_.resize(count, -1);
    thread_ = std::thread([this] { Run(); });
  }
  ~RefusedFlood() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  // Connections open at once, and answers read in all, so far.
  size_t Open() const { return open_; }
  size_t Answers() const { return answers_; }

 private:
  int Connect() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
      close(fd);
      return -1;
    }
    return fd;
  }
  void Run() {
    std::string burst;
    for (int i = 0; i < 8; ++i) burst += request_;
    const auto end = steady_clock::now() + std::chrono::seconds(60);  // bounded whatever happens
    std::vector<pollfd> watched(fds_.size());
    char buffer[16384];
    while (!stop_ && steady_clock::now() < end) {
      size_t open = 0;
      for (size_t i = 0; i < fds_.size(); ++i) {
        if (fds_[i] < 0) fds_[i] = Connect();
        open += fds_[i] >= 0;
        watched[i] = {fds_[i], POLLIN | POLLOUT, 0};
      }
      open_ = open;
      if (poll(watched.data(), watched.size(), 50) <= 0) continue;
      for (size_t i = 0; i < fds_.size(); ++i) {
        if (fds_[i] < 0 || !watched[i].revents) continue;
        bool gone = watched[i].revents & (POLLERR | POLLHUP);
        if (watched[i].revents & POLLIN) {
          ssize_t n = recv(fds_[i], buffer, sizeof buffer, 0);
          if (n > 0) answers_ += Count(std::string(buffer, size_t(n)), "HTTP/1.1 ");
          gone = gone || n == 0 || (n < 0 && errno != EAGAIN);
        }
        if (!gone && (watched[i].revents & POLLOUT))
          gone = send(fds_[i], burst.data(), burst.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN;
        if (gone) {
          close(fds_[i]);
          fds_[i] = -1;
        }
      }
    }
  }

  int port_;
  std::string request_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> open_{0}, answers_{0};
  std::thread thread_;
};

TEST_F(HostileClients, ThePageStaysReachableWhile530ConnectionsPipelineRefusedRequests) {
  RefusedFlood flood(port, 530, Get("/?token=x"));
  // The flood holds more connections than the server keeps, and is being answered.
  const auto until = steady_clock::now() + std::chrono::seconds(10);
  while ((flood.Open() < 530 || flood.Answers() < 2000) && steady_clock::now() < until)
    std::this_thread::sleep_for(milliseconds(20));
  ASSERT_EQ(flood.Open(), 530u);
  ASSERT_GE(flood.Answers(), 2000u);

  // The page as a browser drives it: the page with the token, then its files, polls and
  // events with the cookie, on kept-alive connections. Each must be answered; the bound
  // only keeps a lost request from holding the test (refused, such a page waited 14 s).
  httplib::Client page("127.0.0.1", port);
  page.set_keep_alive(true);
  page.set_connection_timeout(5, 0);
  page.set_read_timeout(5, 0);
  page.set_write_timeout(5, 0);
  const httplib::Headers cookie = {{"Cookie", server->CookieName() + "=" + Token()}};
  auto first = page.Get("/?token=" + Token());
  ASSERT_TRUE(first) << httplib::to_string(first.error());
  EXPECT_EQ(first->status, 200);
  int failed = 0;
  for (int i = 0; i < 30; ++i) {
    auto file = page.Get("/app.js", cookie);
    auto state = page.Get("/api/state?since=0&page=flooded", cookie);
    auto event = page.Post("/api/event", cookie, R"({"type":"click","window":11})", "application/json");
    failed +=
        !(file && file->status == 200) + !(state && state->status == 200) + !(event && event->status == 200);
    // Now and then a new connection, as a reload would open.
    if (i % 10 == 9) page.stop();
  }
  EXPECT_EQ(failed, 0) << "of 90 requests of the page";
  EXPECT_GE(source.Posted().size(), 30u - size_t(failed));
}

TEST_F(HostileClients, ARequestFollowedByAHalfCloseIsAnswered) {
  struct Case {
    const char* what;
    std::string request;
    const char* answer;
  };
  const Case cases[] = {
      {"event", PostEvent(R"({"type":"click","window":11})"), "{\"sequence\":1}"},
      {"page", Get("/?token=" + Token()), "<!doctype html>"},
      {"long-poll with nothing new", Get("/api/state?since=" + Latest() + "&token=" + Token()),
       "\"revision\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer = Exchange(port, c.request, true);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find(c.answer), std::string::npos) << answer.substr(0, 400);
    EXPECT_EQ(answer.find("(not closed)"), std::string::npos);
  }
  EXPECT_EQ(source.Posted().size(), 1u);
  // Two pipelined requests and a half-close: both are answered in order.
  std::string answer =
      Exchange(port, PostEvent(R"({"type":"click","window":11})") + Get("/?token=" + Token()), true);
  EXPECT_EQ(Count(answer, "HTTP/1.1 200 OK"), 2u) << answer.substr(0, 400);
  EXPECT_NE(answer.find("{\"sequence\":2}"), std::string::npos);
}

TEST_F(HostileClients, PageNamesLongerThanTheBoundAreRefused) {
  const std::string base = "/api/state?since=0&token=" + Token() + "&page=";
  EXPECT_EQ(Exchange(port, GetLast(base + std::string(8192, 'p'))).rfind("HTTP/1.1 400", 0), 0u);
  EXPECT_EQ(Exchange(port, GetLast(base + std::string(RecentPages::kMaxNameBytes + 1, 'p')))
                .rfind("HTTP/1.1 400", 0),
            0u);
  EXPECT_EQ(
      Exchange(port, GetLast(base + std::string(RecentPages::kMaxNameBytes, 'p'))).rfind("HTTP/1.1 200", 0),
      0u);
}

TEST(RecentPages, KeepsABoundedNumberOfRecentPagesAndWaitsOnlyForThose) {
  using Clock = RecentPages::Clock;
  const Clock::time_point start = Clock::now();
  RecentPages pages;
  pages.Seen("real", start);
  EXPECT_FALSE(pages.AllTold(start));
  // 20,000 names, one after the other: only the bound is kept, the latest ones.
  for (int i = 0; i < 20000; ++i) pages.Seen("flood" + std::to_string(i), start + milliseconds(i));
  EXPECT_EQ(pages.Size(), RecentPages::kMaxPages);
  pages.Seen(std::string(RecentPages::kMaxNameBytes + 1, 'x'), start);
  EXPECT_EQ(pages.Size(), RecentPages::kMaxPages);
  const Clock::time_point later = start + milliseconds(20000);
  EXPECT_FALSE(pages.AllTold(later));
  for (int i = 20000 - int(RecentPages::kMaxPages); i < 20000; ++i) pages.Told("flood" + std::to_string(i));
  EXPECT_TRUE(pages.AllTold(later));
  // A page seen more than a minute ago is not waited for, and is forgotten when room is needed.
  pages.Seen("quiet", later);
  EXPECT_FALSE(pages.AllTold(later));
  EXPECT_TRUE(pages.AllTold(later + RecentPages::kRecent));
  for (int i = 0; i < int(RecentPages::kMaxPages); ++i)
    pages.Seen("next" + std::to_string(i), later + RecentPages::kRecent + milliseconds(1));
  EXPECT_EQ(pages.Size(), RecentPages::kMaxPages);
}

TEST_F(HostileClients, HeadIsAnsweredWithTheHeadersOfGetAndNoBody) {
  std::string page =
      Exchange(port, "GET /?token=" + Token() + " HTTP/1.1\r\n" + Host() + "Connection: close\r\n\r\n");
  const size_t pageBody = page.size() - (page.find("\r\n\r\n") + 4);
  ASSERT_GT(pageBody, 0u);
  struct Case {
    const char* what;
    std::string target;
    const char* status;
    size_t length;  // 0: any
  };
  const Case cases[] = {
      {"the page", "/?token=" + Token(), "HTTP/1.1 200", pageBody},
      {"without the token", "/", "HTTP/1.1 403", 0},
      {"no such file", "/nothing-here?token=" + Token(), "HTTP/1.1 404", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // HEAD and then a GET on the same connection: the GET's answer follows the HEAD's
    // headers at once.
    std::string answer = Exchange(port, Get(c.target, "HEAD") + "GET /?token=" + Token() + " HTTP/1.1\r\n" +
                                            Host() + "Connection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 200);
    const size_t headEnd = answer.find("\r\n\r\n") + 4;
    const std::string head = answer.substr(0, headEnd);
    if (c.length) {
      EXPECT_NE(head.find("Content-Length: " + std::to_string(c.length) + "\r\n"), std::string::npos) << head;
    }
    EXPECT_EQ(head.find("Content-Length: 0\r\n"), std::string::npos) << head;
    if (std::string(c.status) == "HTTP/1.1 403") continue;  // a refusal closes: no GET after it
    EXPECT_EQ(answer.find("HTTP/1.1 200", headEnd), headEnd) << answer.substr(0, 600);
  }
  const std::string refused = Exchange(port, Get("/", "HEAD"));
  EXPECT_EQ(refused.find("\r\n\r\n") + 4, refused.size()) << "a refused HEAD has no body either: " << refused;
}

}  // namespace
}  // namespace web
