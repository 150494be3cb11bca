/*
 * Checks the request parser by itself against a table of byte strings, then the connection layer
 * over real loopback sockets. Each socket test binds to port 0 so that the system picks a free
 * port, starts a server with a small handler, plays slow, silent, refused or resetting clients,
 * and judges the server by the bytes and the end of stream they see. Bind comes before Port and
 * Start because it sets the port number and the listening socket. Time and connection limits are
 * lowered where a test has to reach them within the clients' receive time-out.
 */
#include "web/HttpConnections.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "web/HttpRequestParser.h"
#include "web/WebTestSupport.h"

namespace web {
namespace {

using std::chrono::milliseconds;

TEST(HttpRequestParser, ReadsRequestsWholeOrByteByByteAlike) {
  struct Case {
    std::string bytes;
    HttpRequestParser::State state;
    // Stays 0 unless the row expects Failed.
    int failStatus;
    // Compared only for Complete rows, so the Incomplete row lists "" although two body bytes have
    // come.
    std::string body;
  };
  // Ends without the blank line, so that a row can add headers before closing the head with its
  // own "\r\n".
  const std::string get = "GET /a?x=1&y=%2F+z HTTP/1.1\r\nHost: h\r\n";
  // With a body limit of 10, a Content-Length of 11, a chunk size of b (11) and chunks of 5 + 6 =
  // 11 are each one byte over. They must fail with 413 on the announced size, before the excess
  // data comes. The longest decimal and hexadecimal sizes do not fit in 64 bits and must also give
  // 413 instead of wrapping round to a small number.
  const Case cases[] = {
      {get + "\r\n", HttpRequestParser::State::Complete, 0, ""},
      {"\r\n" + get + "\r\n", HttpRequestParser::State::Complete, 0, ""},
      {get + "Content-Length: 3\r\n\r\nabc", HttpRequestParser::State::Complete, 0, "abc"},
      {get + "Transfer-Encoding: Chunked\r\n\r\n2;x=y\r\nab\r\n1\r\nc\r\n0\r\nT: 1\r\n\r\n",
       HttpRequestParser::State::Complete, 0, "abc"},
      {get + "Content-Length: 3\r\n\r\nab", HttpRequestParser::State::Incomplete, 0, ""},
      {get + "Content-Length: 11\r\n\r\n", HttpRequestParser::State::Failed, 413, ""},
      {get + "Content-Length: 99999999999999999999\r\n\r\n", HttpRequestParser::State::Failed, 413, ""},
      {get + "Transfer-Encoding: chunked\r\n\r\nb\r\n", HttpRequestParser::State::Failed, 413, ""},
      {get + "Transfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n6\r\n", HttpRequestParser::State::Failed, 413,
       ""},
      {get + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", HttpRequestParser::State::Failed,
       413, ""},
      {get + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", HttpRequestParser::State::Failed, 400, ""},
      {get + "Transfer-Encoding: chunked\r\n\r\n2\r\nabX", HttpRequestParser::State::Failed, 400, ""},
      {get + "Transfer-Encoding: gzip\r\n\r\n", HttpRequestParser::State::Failed, 501, ""},
      {get + "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n", HttpRequestParser::State::Failed, 400,
       ""},
      {get + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", HttpRequestParser::State::Failed, 400, ""},
      {get + "Content-Length: -1\r\n\r\n", HttpRequestParser::State::Failed, 400, ""},
      {get + " folded\r\n\r\n", HttpRequestParser::State::Failed, 400, ""},
      {get + "Bad Name: 1\r\n\r\n", HttpRequestParser::State::Failed, 400, ""},
      {"GET /a HTTP/2.0\r\n\r\n", HttpRequestParser::State::Failed, 505, ""},
      {"GET a HTTP/1.1\r\n\r\n", HttpRequestParser::State::Failed, 400, ""},
      {"GET /a\r\n\r\n", HttpRequestParser::State::Failed, 400, ""},
      {"GET /" + std::string(200, 'a') + " HTTP/1.1\r\n\r\n", HttpRequestParser::State::Failed, 431, ""},
  };
  HttpLimits limits;
  limits.maxBody = 10;
  // Leaves room for the heads built on `get`, which is 38 bytes long, while the target with 200
  // letters passes it and gives 431.
  limits.maxHeadBytes = 160;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // TCP may split a request anywhere, so the cut between two reads must not change the result.
    // In the byte-by-byte pass each view lasts for one Feed call only, and the parser has to keep
    // what it needs.
    for (bool byteByByte : {false, true}) {
      HttpRequestParser parser(limits);
      size_t taken = 0;
      if (byteByByte)
        for (char ch : c.bytes) taken += parser.Feed(std::string_view(&ch, 1));
      else
        taken = parser.Feed(c.bytes);
      // The byte-by-byte pass goes on feeding after a failure, so this also checks that the first
      // failure and its status stay as they were.
      EXPECT_EQ(parser.Status(), c.state);
      EXPECT_EQ(parser.FailStatus(), c.failStatus) << parser.FailReason();
      if (c.state != HttpRequestParser::State::Complete) continue;
      EXPECT_EQ(taken, c.bytes.size());
      EXPECT_EQ(parser.Request().body, c.body);
      EXPECT_EQ(parser.Request().path, "/a");
      // %2F decodes to a slash and + to a space, so the raw "%2F+z" becomes "/ z".
      EXPECT_EQ(parser.Request().Param("y"), "/ z");
      EXPECT_EQ(parser.Request().Header("HOST"), "h");
    }
  }
  // A complete request takes nothing of the next one.
  HttpRequestParser parser(limits);
  std::string two = get + "\r\n" + get + "\r\n";
  // The first request is 38 + 2 = 40 of the 80 bytes. The connection layer erases just the count
  // returned here and keeps the rest as the start of the next request.
  EXPECT_EQ(parser.Feed(two), get.size() + 2);
}

int Connect(int port) {
  int fd = test::ConnectLoopback(port);
  EXPECT_GE(fd, 0);
  // Bounds each recv, so that a server that fails to answer or close makes a test fail instead of
  // hang.
  timeval wait{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  return fd;
}

// What comes until the server closes the connection; "(not closed)" is appended when it
// stays open past the socket's 3 s time-out.
std::string ReadAll(int fd) {
  std::string answer;
  char buffer[4096];
  ssize_t n;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, size_t(n));
  // Only an orderly close gives 0. A time-out and a reset are both negative and get the mark, so
  // comparing with "" demands a close without any answer.
  return n == 0 ? answer : answer + "(not closed)";
}

TEST(HttpConnections, ARequestMustArriveWholeInTimeAndAnIdleConnectionIsClosed) {
  HttpConnectionLimits limits;
  limits.requestRead = milliseconds(300);
  limits.idle = milliseconds(300);
  HttpConnections server(
      [](HttpRequest& request, HttpResponder responder) {
        HttpResponse response;
        response.SetContent(request.path, "text/plain");
        responder.Send(response);
      },
      limits);
  std::string error;
  ASSERT_TRUE(server.Bind("127.0.0.1", 0, error)) << error;
  server.Start();

  // A request trickled a byte at a time past its time is answered 408 and closed, even
  // though each byte comes well within the time.
  int slow = Connect(server.Port());
  // Twenty bytes at 40 ms take about 800 ms against a limit of 300 ms. The deadline is set once,
  // at the first byte, and later bytes do not move it. The head also lacks its blank line, so the
  // request can never become complete.
  for (char c : std::string("GET /slow HTTP/1.1\r\n")) {
    // The server may already have closed; MSG_NOSIGNAL turns that into an error return instead of
    // a SIGPIPE that would end the test program.
    if (send(slow, &c, 1, MSG_NOSIGNAL) != 1) break;
    std::this_thread::sleep_for(milliseconds(40));
  }
  EXPECT_EQ(ReadAll(slow).substr(0, 12), "HTTP/1.1 408");
  close(slow);

  // A kept-alive connection answers, then is closed when nothing more comes.
  int idle = Connect(server.Port());
  std::string get = "GET /one HTTP/1.1\r\nHost: h\r\n\r\n";
  ASSERT_EQ(send(idle, get.data(), get.size(), MSG_NOSIGNAL), ssize_t(get.size()));
  std::string answer = ReadAll(idle);  // ends when the server closes it
  EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_NE(answer.find("Connection: keep-alive"), std::string::npos);
  // The body must be the last thing received: an idle connection is dropped without a 408, since
  // no new request has begun. A "(not closed)" mark would fail here too.
  EXPECT_EQ(answer.substr(answer.size() - 4), "/one") << answer;
  close(idle);
  server.Stop();
}

TEST(HttpConnections, WhenFullTheLongestWaitingSilentClientMakesRoom) {
  HttpConnectionLimits limits;
  // This is below the default reserve of 32, in which case no reserve applies and clients not yet
  // admitted may fill all eight places.
  limits.maxConnections = 8;
  HttpConnections server(
      [](HttpRequest&, HttpResponder responder) {
        HttpResponse response;
        response.SetContent("ok", "text/plain");
        responder.Send(response);
      },
      limits);
  std::string error;
  ASSERT_TRUE(server.Bind("127.0.0.1", 0, error)) << error;
  server.Start();
  std::vector<int> silent;
  for (int i = 0; i < 8; ++i) silent.push_back(Connect(server.Port()));
  // Connections are taken in the order they came: these eight first.
  int page = Connect(server.Port());
  // Asking for a close ends ReadAll right after the answer. A kept-alive connection would stay
  // open for the default idle time of 5 s, longer than the receive time-out.
  std::string get = "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(send(page, get.data(), get.size(), MSG_NOSIGNAL), ssize_t(get.size()));
  EXPECT_EQ(ReadAll(page).substr(0, 15), "HTTP/1.1 200 OK");
  close(page);
  // The idle limit of 5 s cannot explain this close within the 3 s time-out; it comes from the
  // ninth client needing a place.
  EXPECT_EQ(ReadAll(silent[0]), "") << "the first silent client was closed";
  for (int fd : silent) close(fd);
  server.Stop();
}

TEST(HttpConnections, ClientsNotAdmittedMakeRoomBeforeAnAdmittedClientsConnection) {
  HttpConnectionLimits limits;
  limits.maxConnections = 8;
  // Leaves 8 - 2 = 6 places for clients not admitted. The seventh silent client therefore pushes
  // out the first, and with the page's connection the total stays at 7, so the full limit is never
  // reached and no idle admitted connection is considered for eviction.
  limits.reservedForAdmitted = 2;
  HttpConnections server(
      [](HttpRequest& request, HttpResponder responder) {
        HttpResponse response;
        response.status = request.path == "/refuse" ? 403 : 200;
        // The flag, not the 403 status, makes the server close the connection and count the client
        // as not admitted.
        response.refusal = request.path == "/refuse";
        response.SetContent(request.path, "text/plain");
        responder.Send(response);
      },
      limits);
  std::string error;
  ASSERT_TRUE(server.Bind("127.0.0.1", 0, error)) << error;
  server.Start();
  auto exchange = [](int fd, const std::string& path) {
    std::string get = "GET " + path + " HTTP/1.1\r\nHost: h\r\n\r\n";
    if (send(fd, get.data(), get.size(), MSG_NOSIGNAL) != ssize_t(get.size()))
      return std::string("(not sent)");
    std::string answer;
    char buffer[4096];
    ssize_t n;
    // A kept-alive connection has no end of stream to wait for. The handler sends the path back as
    // the whole body, so finding it means the answer is complete and nothing is left over for the
    // next exchange.
    while (answer.find(path) == std::string::npos && (n = recv(fd, buffer, sizeof buffer, 0)) > 0)
      answer.append(buffer, size_t(n));
    return answer;
  };
  // The page's connection, admitted by its first answer and kept alive, is the oldest.
  int page = Connect(server.Port());
  // Waiting for the answer matters: the connection is marked admitted just before its answer is
  // written. Without that, it would be the oldest client not admitted and the first to go.
  EXPECT_EQ(exchange(page, "/first").substr(0, 15), "HTTP/1.1 200 OK");
  // Twenty clients that say nothing and ten that are refused come after it.
  std::vector<int> others;
  for (int i = 0; i < 20; ++i) others.push_back(Connect(server.Port()));
  for (int i = 0; i < 10; ++i) {
    others.push_back(Connect(server.Port()));
    // Once its answer is out, a refused client is the first choice for eviction, so each further
    // one replaces the one before it instead of another silent client.
    EXPECT_EQ(exchange(others.back(), "/refuse").substr(0, 12), "HTTP/1.1 403");
  }
  // It still has its connection; the first silent client lost its own.
  EXPECT_EQ(exchange(page, "/again").substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(ReadAll(others[0]), "");
  close(page);
  for (int fd : others) close(fd);
  server.Stop();
}

TEST(HttpConnections, AClientThatResetsUnderItsRefusalLeavesTheServerServing) {
  HttpConnections server([](HttpRequest&, HttpResponder responder) {
    HttpResponse response;
    response.SetContent("ok", "text/plain");
    responder.Send(response);
  });
  std::string error;
  ASSERT_TRUE(server.Bind("127.0.0.1", 0, error)) << error;
  server.Start();
  // A malformed request followed at once by a reset: the refusal cannot be sent, and the
  // connection goes while its bytes are still being read.
  const std::string bad = "GET a HTTP/1.1\r\n\r\n";
  // Whether the reset arrives before the server's send depends on timing, so many rounds make it
  // likely that some hit that moment.
  for (int i = 0; i < 50; ++i) {
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    // Lingering for zero seconds makes close send a reset instead of an orderly end.
    linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ASSERT_EQ(send(fd, bad.data(), bad.size(), MSG_NOSIGNAL), ssize_t(bad.size()));
    close(fd);
  }
  int page = Connect(server.Port());
  std::string get = "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(send(page, get.data(), get.size(), MSG_NOSIGNAL), ssize_t(get.size()));
  // One thread serves all connections, so a normal answer here shows that it survived every reset.
  EXPECT_EQ(ReadAll(page).substr(0, 15), "HTTP/1.1 200 OK");
  close(page);
  server.Stop();
}

}  // namespace
}  // namespace web
