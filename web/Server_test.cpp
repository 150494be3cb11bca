/*
 * Runs real servers on free loopback ports and checks them from outside, through an HTTP client or
 * raw sockets. The fixture publishes two dialogs to a scripted user interface, starts a server on
 * it and adds the session token to requests; tests then publish snapshots, begin waits or read
 * back the posted events. Long-polls run in std::async while the test thread triggers what should
 * answer them. Time limits serve as evidence: an answer well before the poll limit must come from
 * the trigger. Raw sockets send what a client library would not, such as broken framing.
 */
#include "web/Server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "gfx/ImageFiles.h"
#include "gfx/Resources.h"
#include "web/WebTestSupport.h"

namespace web {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// One running server per test, with the scripted interface behind it and a client connected to its
// port. Tests that need other options build their own server instead.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Published before Start, which reads the revision of the latest snapshot.
    source.Publish(test::TwoDialogs());
    ServerConfig config;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    config.listen.port = 0;
    config.waitStatus = &waits;
    server = std::make_unique<Server>(source, config);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    // Longer than the default poll limit of 25 s, so an idle poll ends with the server's answer
    // and not with a client error.
    client->set_read_timeout(30, 0);
  }
  // Also runs after tests that stopped the server themselves; the second Stop returns at once.
  void TearDown() override { server->Stop(); }

  // Joins the token with the right separator: "/" becomes "/?token=..." and "/api/state?since=0"
  // becomes "/api/state?since=0&token=...".
  std::string WithToken(const std::string& path) const {
    return path + (path.find('?') == std::string::npos ? "?" : "&") + "token=" + server->Token().Text();
  }
  httplib::Headers Cookie() const {
    return {{"Cookie", server->CookieName() + "=" + server->Token().Text()}};
  }
  // The "?" is already in the path here, so the token is added with "&" even when the query is one
  // parameter.
  httplib::Result GetState(const std::string& query) { return client->Get(WithToken("/api/state?" + query)); }
  httplib::Result PostEvent(const std::string& body) {
    return client->Post(WithToken("/api/event"), body, "application/json");
  }

  // The order matters: members are destroyed from last to first, and the server holds a reference
  // to `source` and a pointer to `waits`, so both must be declared before it.
  test::ScriptedUi source;
  WaitStatus waits;
  std::unique_ptr<Server> server;
  std::unique_ptr<httplib::Client> client;
};

// Sends each route six requests with a missing, wrong or misplaced token, which must all give 403,
// and then one with the token in the query and one with it in the cookie, which must not.
TEST_F(ServerTest, EveryRouteNeedsTheTokenInTheQueryOrTheSessionCookie) {
  struct Case {
    const char* method;
    const char* path;
  };
  // A static file, the long-poll, a picture, an event and an unknown path, so that the check is
  // seen to come before routing: without a token even the unknown path gives 403 and not 404.
  const Case routes[] = {{"GET", "/"},
                         {"GET", "/app.js"},
                         {"GET", "/api/state?since=0"},
                         {"GET", "/api/surface/13.png"},
                         {"POST", "/api/event"},
                         {"GET", "/no-such-page"}};
  // As long as the real token, so that the refusal rests on the content and not on the length.
  const std::string wrong(server->Token().Text().size(), 'a');
  for (const Case& route : routes) {
    SCOPED_TRACE(std::string(route.method) + " " + route.path);
    auto send = [&](const std::string& path, const httplib::Headers& headers) {
      return std::string(route.method) == "GET" ? client->Get(path, headers)
                                                : client->Post(path, headers, "{}", "application/json");
    };
    std::string sep = std::string(route.path).find('?') == std::string::npos ? "?" : "&";
    std::string path = route.path;
    for (const auto& [target, headers] : std::vector<std::pair<std::string, httplib::Headers>>{
             {path, {}},
             {path + sep + "token=" + wrong, {}},
             {path + sep + "token=", {}},
             {path + sep + "token=" + server->Token().Text().substr(1), {}},
             {path, {{"Cookie", server->CookieName() + "=" + wrong}}},
             {path,
              {{"Cookie", "ombrel_session_1=" + server->Token().Text()}}},  // another port's cookie name
         }) {
      auto r = send(target, headers);
      // Checks that an answer came at all; reading the status of a failed result would be
      // undefined.
      ASSERT_TRUE(r) << target;
      EXPECT_EQ(r->status, 403) << target;
      // An absent header reads as "". A refusal must not hand out the cookie that would admit the
      // next request.
      EXPECT_EQ(r->get_header_value("Set-Cookie"), "");
    }
    auto byQuery = send(path + sep + "token=" + server->Token().Text(), {});
    ASSERT_TRUE(byQuery);
    // Only "not 403" is asked, because the admitted requests end differently: the unknown path
    // gives 404 and the event "{}" gives 400.
    EXPECT_NE(byQuery->status, 403);
    // The session cookie stands second, so the server has to find it among others by its name.
    auto byCookie =
        send(path, {{"Cookie", "other=1; " + server->CookieName() + "=" + server->Token().Text()}});
    ASSERT_TRUE(byCookie);
    EXPECT_NE(byCookie->status, 403);
  }
}

// The cookie is compared as a whole, so an attribute added or lost shows up here.
TEST_F(ServerTest, PageLoadWithTheTokenSetsAStrictHttpOnlyCookieAndSafeHeaders) {
  auto page = client->Get(WithToken("/"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  std::string cookie = page->get_header_value("Set-Cookie");
  EXPECT_EQ(cookie,
            server->CookieName() + "=" + server->Token().Text() + "; Path=/; HttpOnly; SameSite=Strict");
  // No token this time: the common headers are set before the access check, so a refusal must
  // carry them too.
  auto refused = client->Get("/");
  ASSERT_TRUE(refused);
  for (const httplib::Response* r : {&*page, &*refused}) {
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer");
  }
}

// Checks the URL's exact form, then restarts the same Server object and expects another token.
TEST_F(ServerTest, UrlAndTokenAreFreshForEveryStart) {
  std::string url = server->Url();
  EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server->Port()) + "/?token=" + server->Token().Text());
  EXPECT_EQ(server->Token().Text().size(), 64u);
  std::string first = server->Token().Text();
  // The configuration still asks for port 0, so the port may change as well; only the token is
  // compared.
  server->Stop();
  std::string error;
  ASSERT_TRUE(server->Start(error)) << error;
  EXPECT_NE(server->Token().Text(), first);
}

// Goes through the four ways a poll ends: news already there, news arriving during the wait, a
// revision ahead of the server's, and its own timeout.
TEST_F(ServerTest, StateAnswersAtOnceWhenNewerAndOtherwiseWaitsForTheNextSnapshot) {
  // Revision 0 is older than the published snapshot, so the answer does not wait.
  auto now = GetState("since=0");
  ASSERT_TRUE(now);
  ASSERT_EQ(now->status, 200);
  json first = json::parse(now->body);
  uint64_t revision = first["revision"];
  EXPECT_EQ(first["stack"].size(), 2u);
  EXPECT_EQ(first["wait"], nullptr);

  auto publisher = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(milliseconds(150));
    ui::Snapshot next = test::TwoDialogs();
    // One dialog fewer makes the second snapshot recognisable: the stack goes from 2 windows to 1.
    next.stack.pop_back();
    source.Publish(next);
  });
  auto started = steady_clock::now();
  auto waited = GetState("since=" + std::to_string(revision));
  ASSERT_TRUE(waited);
  // The publisher sleeps 150 ms but may have begun before `started` was taken; 100 ms allows for
  // that and still proves that the poll waited.
  EXPECT_GE(steady_clock::now() - started, milliseconds(100));
  json next = json::parse(waited->body);
  EXPECT_EQ(next["revision"], revision + 1);
  EXPECT_EQ(next["stack"].size(), 1u);
  publisher.get();

  // A page that claims a revision from the future (another run of the program) gets the
  // present at once.
  started = steady_clock::now();
  auto future = GetState("since=" + std::to_string(revision + 50));
  ASSERT_TRUE(future);
  EXPECT_LT(steady_clock::now() - started, milliseconds(1000));
  EXPECT_EQ(json::parse(future->body)["revision"], revision + 1);

  started = steady_clock::now();
  // The page is up to date and nothing is published, so only the timeout can end this poll. It
  // answers 200 ms later with the same revision; 190 leaves room for clock rounding.
  auto timedOut = GetState("since=" + std::to_string(revision + 1) + "&timeout=200");
  ASSERT_TRUE(timedOut);
  EXPECT_GE(steady_clock::now() - started, milliseconds(190));
  EXPECT_EQ(json::parse(timedOut->body)["revision"], revision + 1);
}

// The wait status has a version of its own beside the snapshot revision, so a poll can be woken
// while the interface thread is blocked and publishes nothing.
TEST_F(ServerTest, AReceiverWaitWakesTheLongPollAndShowsTheSecondsWaited) {
  json first = json::parse(GetState("since=0")->body);
  // Both numbers go back into the next poll; a change in either one is news.
  uint64_t revision = first["revision"], version = first["waitVersion"];
  auto starter = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(milliseconds(100));
    // Begun from another thread after 100 ms, when the poll should already be waiting.
    waits.Begin("LoadSourceTable", 120000);
  });
  auto r = GetState("since=" + std::to_string(revision) + "&wait=" + std::to_string(version));
  starter.get();
  ASSERT_TRUE(r);
  json state = json::parse(r->body);
  EXPECT_EQ(state["revision"], revision);  // no new snapshot: the loop is blocked
  EXPECT_NE(state["waitVersion"], version);
  EXPECT_EQ(state["wait"]["operation"], "LoadSourceTable");
  EXPECT_EQ(state["wait"]["limitMs"], 120000);
  // The wait has only just begun, so a large value would mean that the time is counted from the
  // wrong moment.
  EXPECT_LT(state["wait"]["waitedMs"].get<uint64_t>(), 5000u);

  uint64_t seen = state["waitVersion"];
  // Ended before the poll is sent: the version the page has seen is out of date by then, so the
  // answer comes at once, without a second thread.
  waits.End();
  json ended =
      json::parse(GetState("since=" + std::to_string(revision) + "&wait=" + std::to_string(seen))->body);
  EXPECT_EQ(ended["wait"], nullptr);
}

// Here `waits` is never used. The wait comes from the snapshot's own busy state, and the server
// adds a title and the times to it.
TEST_F(ServerTest, AWaitNotedByTheLoopIsShownWhileBusy) {
  ui::Snapshot busy = test::TwoDialogs();
  // The 400 and the 100 are start times in ms. With the clock at 3400, the wait has lasted 3400 -
  // 400 = 3000 and the whole action 3400 - 100 = 3300.
  busy.busy = {true, 900, L"QueryGnssConfig", 10000, 400, 100};
  source.nowMs = 3400;
  source.Publish(busy);
  json state = json::parse(GetState("since=0")->body);
  EXPECT_EQ(state["busy"]["on"], true);
  EXPECT_EQ(state["wait"]["operation"], "QueryGnssConfig");
  EXPECT_EQ(state["wait"]["title"], "Reading the GNSS settings");
  EXPECT_EQ(state["wait"]["waitingFor"], "Waiting for the receiver");
  EXPECT_EQ(state["wait"]["waitedMs"], 3000);
  EXPECT_EQ(state["wait"]["limitMs"], 10000);
  EXPECT_EQ(state["action"]["elapsedMs"], 3300);  // the whole action, begun before this wait

  // With the busy state cleared, both the wait and the action must go back to null.
  busy.busy = {};
  source.Publish(busy);
  json idle = json::parse(GetState("since=0")->body);
  EXPECT_EQ(idle["wait"], nullptr);
  EXPECT_EQ(idle["action"], nullptr);
}

TEST_F(ServerTest, StateIsSentUncompressedEvenToClientsThatAcceptCompression) {
  auto r = client->Get(WithToken("/api/state?since=0"), {{"Accept-Encoding", "br, gzip, deflate"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // An absent header reads as "", so this asks that no encoding is declared; the parse below shows
  // that the body is plain JSON.
  EXPECT_EQ(r->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_TRUE(json::parse(r->body).contains("stack"));
}

// Each value fails as a whole number in its own way: letters, a sign, a letter after a valid
// digit, nothing after the "=", and an exponent. None may be read in part, such as "1x" as 1.
TEST_F(ServerTest, BadStateParametersGet400) {
  for (const char* query : {"since=abc", "since=-1", "since=1x", "wait=", "timeout=1e3"}) {
    auto r = GetState(query);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << query;
    EXPECT_TRUE(json::parse(r->body).contains("error"));
  }
}

TEST_F(ServerTest, StopAnswersWaitingPagesAtOnce) {
  // The page is up to date, so without Stop this poll would wait for the 25 s limit. An end within
  // 3 s shows that Stop released it.
  uint64_t revision = source.Latest()->revision;
  auto poll = std::async(std::launch::async, [&] { return GetState("since=" + std::to_string(revision)); });
  // Gives the poll time to reach the server and be parked before Stop is called.
  std::this_thread::sleep_for(milliseconds(100));
  auto started = steady_clock::now();
  server->Stop();
  EXPECT_LT(steady_clock::now() - started, std::chrono::seconds(3));
  // Only joins the request; what the page received is not checked here.
  poll.get();
  EXPECT_FALSE(server->Running());
}

// The text looks like markup to show that the server passes on what was typed unchanged, neither
// escaped nor shortened.
TEST_F(ServerTest, AValidEventIsQueuedWithItsSequence) {
  auto r = PostEvent(R"({"type":"typeText","window":12,"text":"<img src=x onerror=alert(1)>"})");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  // The first event of a fresh interface gets sequence 1.
  EXPECT_EQ(json::parse(r->body)["sequence"], 1);
  ASSERT_EQ(source.Posted().size(), 1u);
  EXPECT_EQ(source.Posted()[0].type, ui::EventType::TypeText);
  EXPECT_EQ(source.Posted()[0].text, L"<img src=x onerror=alert(1)>");
}

// Covers bad JSON, a wrong shape, events that the current windows do not allow, and bodies built
// to strain the parser. Each answer must name its reason, and no event may be queued.
TEST_F(ServerTest, BadEventsGet400WithTheReasonAndChangeNothing) {
  struct Case {
    std::string body;
    std::string reason;  // part of the reason
  };
  // The bracket cases differ in size. 40000 + 40000 = 80000 bytes exceed the 65536 byte limit and
  // give 413 for size alone; 20000 + 20000 = 40000 bytes pass it and are refused for depth, as are
  // ten levels. Brackets inside a string do not count as nesting, so the last case fails for its
  // field.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"type\":\"click\",\"window\":11", "not valid JSON"},
      {"[1,2]", "JSON object"},
      {"{\"window\":11}", "type"},
      {"{\"type\":\"explode\",\"window\":11}", "unknown event type"},
      {"{\"type\":\"click\"}", "window"},
      {"{\"type\":\"click\",\"window\":-4}", "window"},
      {"{\"type\":\"click\",\"window\":99}", "unknown window 99"},
      {"{\"type\":\"click\",\"window\":3}", "not in the window on top"},
      {"{\"type\":\"typeText\",\"window\":11,\"text\":\"x\"}", "edit box"},
      {"{\"type\":\"penDown\",\"window\":13,\"x\":4,\"y\":0}", "outside"},
      {"{\"type\":\"click\",\"window\":11,\"extra\":1}", "unknown field"},
      {std::string(40000, '[') + std::string(40000, ']'), ""},  // deep nesting, over the size limit
      {std::string(20000, '[') + std::string(20000, ']'), "nested too deeply"},
      {"[[[[[[[[[[" + std::string("]]]]]]]]]]"), "nested too deeply"},
      {R"({"type":"click","window":11,"x":"[[[[[[[[[[[[[[[[[["})", "unknown field"},  // brackets in text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 60));
    auto r = PostEvent(c.body);
    ASSERT_TRUE(r);
    // Over the size limit the status alone is checked, since the reason in the table applies to
    // refusals by the event route.
    if (c.body.size() > 64 * 1024) {
      EXPECT_EQ(r->status, 413);
      continue;
    }
    EXPECT_EQ(r->status, 400);
    json answer = json::parse(r->body);
    EXPECT_NE(answer["error"].get<std::string>().find(c.reason), std::string::npos) << answer["error"];
  }
  EXPECT_TRUE(source.Posted().empty());
  // The server still serves after all of that.
  EXPECT_EQ(GetState("since=0")->status, 200);
}

// Sends raw bytes on a fresh connection and returns what comes back (up to a close or 0.3 s).
std::string RawExchange(int port, const std::string& bytes) {
  int fd = test::ConnectLoopback(port);
  // This text is neither empty nor an HTTP status line, so a failed connection fails the caller's
  // check instead of passing as a dropped request.
  if (fd < 0) return "no connection";
  // The limit holds for each recv, so it starts again whenever bytes arrive. Without it, a
  // connection that the server keeps open would block the test.
  timeval wait{0, 300000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  // Ends on 0, when the server closes, and on -1, when the time is up or the connection breaks;
  // what came before is kept.
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(n));
  close(fd);
  return answer;
}

TEST_F(ServerTest, MalformedRequestsAreAnsweredOrDroppedAndTheServerGoesOn) {
  const std::string token = server->Token().Text();
  // The second entry gives its length of 5, because a plain literal would end at its first zero
  // byte. The first Content-Length has 20 digits and does not fit in 64 bits; the other promises 5
  // bytes and sends 1, so the server may not wait for the rest forever. "ZZZ" is no hexadecimal
  // chunk size.
  const std::string requests[] = {
      "GARBAGE\r\n\r\n",
      std::string("\0\0\0\xff\xfe", 5),
      "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(100000, 'a') + "\r\n\r\n",
      "POST /api/event?token=" + token +
          " HTTP/1.1\r\nConnection: close\r\nContent-Length: 99999999999999999999\r\n\r\n{}",
      "POST /api/event?token=" + token + " HTTP/1.1\r\nConnection: close\r\nContent-Length: 5\r\n\r\n{",
      "POST /api/event?token=" + token +
          " HTTP/1.1\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\nZZZ\r\n",
      "GET /api/surface/%2e%2e%2f.png?token=" + token + " HTTP/1.1\r\n\r\n",
      "GET /%2e%2e/CMakeLists.txt?token=" + token + " HTTP/1.1\r\n\r\n",
  };
  for (const std::string& request : requests) {
    // Each request has a connection of its own, so a broken one cannot affect the next. An empty
    // answer counts as dropped.
    std::string answer = RawExchange(server->Port(), request);
    // Refused with a 4xx status, or dropped.
    EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 4", 0) == 0)
        << request.substr(0, 80) << " -> " << answer.substr(0, 80);
  }
  EXPECT_TRUE(source.Posted().empty());
  // An ordinary request afterwards shows that none of these stopped the server.
  auto r = GetState("since=0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

// Sends `head`, then a chunked body of `total` bytes of "[" in 4 KiB chunks for as long as
// the server takes them; returns the answer's first line.
std::string SendChunked(int port, const std::string& head, size_t total) {
  int fd = test::ConnectLoopback(port);
  if (fd < 0) return "no connection";
  timeval wait{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // A server that has refused the body may stop reading. The send limit then ends the upload after
  // 2 s instead of blocking once the socket buffers are full.
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  // Chunk sizes are hexadecimal: 1000 stands for the 4096 bytes of 0x1000.
  std::string chunk = "1000\r\n" + std::string(0x1000, '[') + "\r\n";
  // MSG_NOSIGNAL turns a write to a closed connection into an error; the default signal would end
  // the whole test program.
  bool ok = send(fd, head.data(), head.size(), MSG_NOSIGNAL) == ssize_t(head.size());
  // `sent` counts body bytes without the framing. A failed or short send means that the server
  // takes no more, and the loop ends without failing the test.
  for (size_t sent = 0; ok && sent < total; sent += 0x1000)
    ok = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) == ssize_t(chunk.size());
  // The closing chunk is sent only when every chunk was taken; after a refusal there is nothing
  // left to close.
  if (ok) (void)!send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  // Reading goes on even when sending failed, because the refusal may already be there. It stops
  // at the first line end, which is all the caller needs.
  for (ssize_t n; answer.find("\r\n") == std::string::npos && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
    answer.append(buffer, size_t(n));
  close(fd);
  return answer.substr(0, answer.find("\r\n"));
}

// The limit is 64 KiB, 65536 bytes, and must hold whether the length is declared in front,
// announced by a chunk or only found out by counting.
TEST_F(ServerTest, BodiesOverTheLimitAreRefusedHoweverTheyAreFramed) {
  // Has no blank line at its end, so that each case can add its own framing header before closing
  // the head.
  const std::string head = "POST " + WithToken("/api/event") +
                           " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->Port()) +
                           "\r\nContent-Type: application/json\r\n";
  // 10 MiB, far over the limit: the refusal must reach the client even though it is still sending.
  EXPECT_EQ(SendChunked(server->Port(), head + "Transfer-Encoding: chunked\r\n\r\n", 10 << 20),
            "HTTP/1.1 413 Payload Too Large");
  // 17 chunks of 4096 bytes are 69632, so the limit of 16 chunks is passed only by the last one.
  EXPECT_EQ(SendChunked(server->Port(), head + "Transfer-Encoding: chunked\r\n\r\n", 17 * 0x1000),
            "HTTP/1.1 413 Payload Too Large");
  // Announces a chunk of hexadecimal 20000, which is 131072 bytes, and sends none of it: the size
  // line alone must lead to the refusal.
  EXPECT_EQ(RawExchange(server->Port(), head + "Transfer-Encoding: chunked\r\n\r\n20000\r\n").substr(0, 32),
            "HTTP/1.1 413 Payload Too Large\r\n");
  // One byte over the limit, again without a body, so the declared length is enough. The 32
  // characters compared are the status line with its line end.
  EXPECT_EQ(RawExchange(server->Port(), head + "Content-Length: 65537\r\n\r\n").substr(0, 32),
            "HTTP/1.1 413 Payload Too Large\r\n");
  // Within the limit a chunked event is taken like any other.
  std::string event = R"({"type":"click","window":11})";
  // The event has 28 bytes, split into 5 and hexadecimal 17, which is 23. A chunk extension and a
  // trailer are added, since both are valid framing and must not disturb the event. A change to
  // the event's text needs new chunk sizes.
  std::string chunked = head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n5;ext=1\r\n" +
                        event.substr(0, 5) + "\r\n17\r\n" + event.substr(5) + "\r\n0\r\nX-Trailer: 1\r\n\r\n";
  std::string answer = RawExchange(server->Port(), chunked);
  EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK") << answer;
  ASSERT_EQ(source.Posted().size(), 1u);
  EXPECT_EQ(source.Posted()[0].window, 11u);
}

// The token is valid in every case, so the content type, the Origin and Sec-Fetch-Site alone
// decide. A wrong content type gives 415, a foreign origin 403.
TEST_F(ServerTest, RequestsThatChangeStateMustComeFromTheProgramsOwnPage) {
  const std::string origin = "http://127.0.0.1:" + std::to_string(server->Port());
  struct Case {
    const char* contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
  };
  // Without an Origin the event is accepted, as from clients that are not browsers. Port 1 on the
  // same host is already another origin, and "null" is what a page without an origin of its own
  // sends. In the last case the Origin matches but the browser reports same-site, and one bad sign
  // is enough to refuse.
  const Case cases[] = {
      {"application/json", {}, 200},
      {"application/json; charset=utf-8", {{"Origin", origin}, {"Sec-Fetch-Site", "same-origin"}}, 200},
      {"text/plain", {}, 415},  // what fetch(..., {mode: "no-cors"}) can send
      {"application/x-www-form-urlencoded", {}, 415},
      {"multipart/form-data; boundary=x", {}, 415},
      {"application/json", {{"Origin", "http://127.0.0.1:1"}}, 403},
      {"application/json", {{"Origin", "null"}}, 403},
      {"application/json", {{"Sec-Fetch-Site", "same-site"}}, 403},
      {"application/json", {{"Sec-Fetch-Site", "cross-site"}}, 403},
      {"application/json", {{"Origin", origin}, {"Sec-Fetch-Site", "same-site"}}, 403},
  };
  // Counts the cases that expect 200, so that adding a case keeps the final check right: refused
  // events must not have been queued.
  size_t accepted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contentType) + (c.headers.empty() ? "" : " " + c.headers[0].second));
    httplib::Headers headers(c.headers.begin(), c.headers.end());
    auto r = client->Post(WithToken("/api/event"), headers, R"({"type":"click","window":11})", c.contentType);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
    if (c.status == 200) ++accepted;
  }
  EXPECT_EQ(source.Posted().size(), accepted);
  // Reading stays open to the page's own loads (a typed address has no Origin).
  auto page = client->Get(WithToken("/"), {{"Sec-Fetch-Site", "none"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
}

TEST(ServerHost, OnlyRequestsAddressedToThisProgramAreServedUnlessRemoteIsAllowed) {
  struct Case {
    std::string host;  // {port}: the server's port
    int local;         // status without --allow-remote
    int remote;        // with it
  };
  // Accepted locally are loopback names and addresses in upper or lower case, with this server's
  // port or with none. The refused ones come close: another port, a loopback address as the start
  // of a longer name, a letter after the port, and a bracket that is never closed.
  const Case cases[] = {
      {"127.0.0.1:{port}", 200, 200},
      {"localhost:{port}", 200, 200},
      {"LOCALHOST", 200, 200},
      {"127.1.2.3:{port}", 200, 200},
      {"[::1]:{port}", 200, 200},
      {"evil.example:{port}", 403, 200},
      {"evil.example", 403, 200},
      {"127.0.0.1:1", 403, 200},
      {"127.0.0.1.evil.example", 403, 200},
      {"localhost:{port}x", 403, 200},
      {"[::1", 403, 200},
  };
  // The server takes its options when it is constructed, so each setting needs a new one.
  for (bool allowRemote : {false, true}) {
    test::ScriptedUi source;
    source.Publish(test::TwoDialogs());
    ServerConfig config;
    config.listen.port = 0;
    config.listen.allowRemote = allowRemote;
    Server server(source, config);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    for (const Case& c : cases) {
      std::string host = c.host;
      // The 6 is the length of "{port}"; hosts without the placeholder are sent as they are.
      if (size_t at = host.find("{port}"); at != std::string::npos)
        host.replace(at, 6, std::to_string(server.Port()));
      SCOPED_TRACE(host + (allowRemote ? " with --allow-remote" : ""));
      // Sent raw because the Host has to go out exactly as written, malformed ones included.
      std::string answer =
          RawExchange(server.Port(), "GET /api/state?since=0&token=" + server.Token().Text() +
                                         " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
      EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + std::to_string(allowRemote ? c.remote : c.local));
    }
    // A request with no Host at all is treated like one with a foreign name.
    std::string noHost =
        RawExchange(server.Port(), "GET /?token=" + server.Token().Text() + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(noHost.substr(0, 12), allowRemote ? "HTTP/1.1 200" : "HTTP/1.1 403");
  }
}

// Connections that are slow or abandoned must not use up what the server needs to answer others,
// so the page's requests are made while 64 of the first kind are open and after 500 of the second.
TEST_F(ServerTest, SlowClientsAndAbandonedLongPollsLeaveThePageAnswering) {
  const int port = server->Port();
  // The abandoned polls name the latest revision, so there is no news for them and the server has
  // to hold them.
  const std::string latest = std::to_string(source.Latest()->revision);
  // 64 clients that send a request's head one byte at a time, without a token.
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) {
    int fd = test::ConnectLoopback(port);
    ASSERT_GE(fd, 0);
    (void)!send(fd, "G", 1, MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  // Atomic because the main thread sets it while the other reads it.
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    // 40 rounds 100 ms apart keep the heads incomplete for about 4 s, unless `done` ends it
    // sooner.
    for (int round = 0; round < 40 && !done; ++round) {
      for (int fd : slow) (void)!send(fd, "E", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(milliseconds(100));
    }
  });
  // 500 long-polls with the token, left by pages that went away.
  for (int i = 0; i < 500; ++i) {
    int fd = test::ConnectLoopback(port);
    ASSERT_GE(fd, 0);
    // Each poll has its own page name, p0 to p499. With one shared name, a newer poll would answer
    // the older one and they would not pile up.
    std::string poll = "GET " + WithToken("/api/state?since=" + latest + "&page=p" + std::to_string(i)) +
                       " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    (void)!send(fd, poll.data(), poll.size(), MSG_NOSIGNAL);
    close(fd);
  }
  // The page's next requests are answered at once (the client gives up after a second).
  httplib::Client page("127.0.0.1", port);
  // Short limits on purpose: a server that answers only after the slow clients are gone fails
  // here.
  page.set_connection_timeout(1, 0);
  page.set_read_timeout(1, 0);
  page.set_write_timeout(1, 0);
  for (int i = 0; i < 3; ++i) {
    auto state = page.Get(WithToken("/api/state?since=0"));
    ASSERT_TRUE(state) << "request " << i << ": " << httplib::to_string(state.error());
    EXPECT_EQ(state->status, 200);
    auto event = page.Post(WithToken("/api/event"), R"({"type":"click","window":11})", "application/json");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->status, 200);
  }
  // Set before the join, which would otherwise wait for the remaining rounds; the sockets are
  // closed only after it, as the thread still writes to them.
  done = true;
  trickle.join();
  for (int fd : slow) close(fd);
}

// The pages hear that the program has ended, and how, before the server goes: a waiting
// poll at once, a page between two polls with its next one; AnnounceEnd waits for both.
TEST_F(ServerTest, AnEndedProgramTellsEveryPageBeforeItStops) {
  const std::string latest = std::to_string(source.Latest()->revision);
  // This poll is answered at once and leaves page b noted as seen in the last minute, so
  // AnnounceEnd has to wait for it although it has no request open.
  json before = json::parse(GetState("since=0&page=b")->body);  // page b has polled lately
  EXPECT_EQ(before["ended"], nullptr);
  // A client of its own, because the open poll would hold up other requests on the fixture's
  // client.
  httplib::Client waiting("127.0.0.1", server->Port());
  waiting.set_read_timeout(30, 0);
  auto a = std::async(std::launch::async,
                      [&] { return waiting.Get(WithToken("/api/state?since=" + latest + "&page=a")); });
  std::this_thread::sleep_for(milliseconds(100));
  // A wait of 0 only looks: the poll must still be open, or the answer below would prove nothing
  // about AnnounceEnd.
  EXPECT_EQ(a.wait_for(milliseconds(0)), std::future_status::timeout);

  auto announced = std::async(std::launch::async, [&] {
    // The grace of 20 s is far longer than the 5 s allowed below, so a return within those means
    // that the pages were told and not that the grace ran out.
    server->AnnounceEnd({.status = 0, .how = "turnedOff", .message = "GNSS was turned off."},
                        std::chrono::seconds(20));
  });
  ASSERT_EQ(a.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto told = a.get();
  ASSERT_TRUE(told);
  json ended = json::parse(told->body)["ended"];
  EXPECT_EQ(ended["status"], 0);
  EXPECT_EQ(ended["how"], "turnedOff");
  EXPECT_EQ(ended["message"], "GNSS was turned off.");
  // Page a has its answer and page b has not, so the call must still be waiting.
  EXPECT_EQ(announced.wait_for(milliseconds(200)), std::future_status::timeout) << "page b was not told yet";

  auto b = GetState("since=" + latest + "&page=b");  // answered at once, not after the poll limit
  ASSERT_TRUE(b);
  EXPECT_EQ(json::parse(b->body)["ended"]["how"], "turnedOff");
  // Page b was the last one missing; its answer must release AnnounceEnd.
  EXPECT_EQ(announced.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(ServerTest, APageThatNeverAsksAgainHoldsTheEndOnlyForTheGrace) {
  // Makes the page count as seen lately; it never polls again.
  GetState("since=0&page=gone");
  auto announced = std::async(std::launch::async, [&] {
    server->AnnounceEnd({.status = 1, .how = "notConnected", .message = "x"}, milliseconds(300));
  });
  // The grace is 300 ms; the 10 s only keep a slow machine from failing the test.
  EXPECT_EQ(announced.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

// A page needs one open poll at most, so a newer one replaces the older. Three clients are used
// because three requests overlap.
TEST_F(ServerTest, ANewerLongPollOfTheSamePageAnswersTheOlderAtOnce) {
  const std::string latest = std::to_string(source.Latest()->revision);
  httplib::Client other("127.0.0.1", server->Port());
  other.set_read_timeout(30, 0);
  auto older = std::async(std::launch::async,
                          [&] { return other.Get(WithToken("/api/state?since=" + latest + "&page=a")); });
  std::this_thread::sleep_for(milliseconds(100));
  // Another page's poll leaves it waiting; a newer poll of page "a" answers it.
  httplib::Client third("127.0.0.1", server->Port());
  auto another = std::async(std::launch::async, [&] {
    return third.Get(WithToken("/api/state?since=" + latest + "&page=b&timeout=300"));
  });
  // Page b's poll must not release page a's. The 200 ms are shorter than the 300 ms after which
  // page b's own poll ends.
  EXPECT_EQ(older.wait_for(milliseconds(200)), std::future_status::timeout);
  auto newer =
      std::async(std::launch::async, [&] { return GetState("since=" + latest + "&page=a&timeout=300"); });
  ASSERT_EQ(older.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto answered = older.get();
  ASSERT_TRUE(answered);
  // The replaced poll gets an ordinary 200 with the present state and not an error, although
  // nothing new was published.
  EXPECT_EQ(answered->status, 200);
  EXPECT_EQ(json::parse(answered->body)["revision"], source.Latest()->revision);
  // Nothing is published for these two, so they end by their own timeout of 300 ms.
  EXPECT_TRUE(newer.get());
  EXPECT_TRUE(another.get());
}

// The click is the one that other tests see accepted, so the refusal can only come from the busy
// state. The route passes on the interface's reason with a 400.
TEST_F(ServerTest, EventsAreRefusedWhileTheProgramIsBusy) {
  ui::Snapshot busy = test::TwoDialogs();
  busy.busy.on = true;
  source.Publish(busy);
  auto r = PostEvent(R"({"type":"click","window":11})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_NE(r->body.find("busy"), std::string::npos);
  EXPECT_TRUE(source.Posted().empty());
}

// Compares pixels after decoding, so the test does not depend on how the PNG was compressed.
TEST_F(ServerTest, SurfacePngHoldsTheWindowsPixels) {
  auto r = client->Get(WithToken("/api/surface/13.png"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
  // The revision is the surface's own and not the snapshot's; the client can tell from it which
  // painting it got.
  EXPECT_EQ(r->get_header_value("X-Revision"), "7");
  auto decoded = gfx::DecodePng(reinterpret_cast<const uint8_t*>(r->body.data()), r->body.size());
  ASSERT_TRUE(decoded);
  const ui::WindowState* custom = source.Latest()->Find(13);
  EXPECT_EQ(*decoded, *custom->surface->pixels);

  ui::Snapshot repainted = test::TwoDialogs();
  auto pixels = std::make_shared<gfx::Bitmap>(4, 2, gfx::Rgb(0, 128, 0));
  // This child is window 13 in the test dialogs. Surface revision 8 with other pixels shows that
  // the server does not go on sending the picture made for revision 7.
  repainted.stack[1].children[2].surface = ui::SurfaceState{8, 4, 2, pixels};
  source.Publish(repainted);
  r = client->Get(WithToken("/api/surface/13.png"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get_header_value("X-Revision"), "8");
  decoded = gfx::DecodePng(reinterpret_cast<const uint8_t*>(r->body.data()), r->body.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, *pixels);

  // 99 does not exist and 11 has no surface. The number with 11 digits and "abc" do not match the
  // route's pattern of 1 to 10 digits, so they fall through to the 404 for unknown paths.
  for (const char* path : {"/api/surface/99.png", "/api/surface/11.png", "/api/surface/99999999999.png",
                           "/api/surface/abc.png"}) {
    auto missing = client->Get(WithToken(path));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404) << path;
  }
}

// Covers the two other picture routes: an image list entry compared with the snapshot's own image,
// and a resource icon compared with a fresh load of the same resource.
TEST_F(ServerTest, ImageListImagesAndResourcePicturesAreServed) {
  auto image = client->Get(WithToken("/api/imagelist/5/1.png"));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->status, 200);
  EXPECT_EQ(image->get_header_value("X-Revision"), "3");
  auto decoded = gfx::DecodePng(reinterpret_cast<const uint8_t*>(image->body.data()), image->body.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, (*source.Latest()->imageLists[0].images)[1]);

  // The size differs from the route's default of 32, so the 16 pixels checked below must come from
  // the parameter.
  auto icon = client->Get(WithToken("/api/picture/128.png?size=16"));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->status, 200);
  decoded = gfx::DecodePng(reinterpret_cast<const uint8_t*>(icon->body.data()), icon->body.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), 16);
  EXPECT_EQ(decoded->Height(), 16);
  // Read back over black: the icon's clear pixels show the background, the rest its colours.
  std::optional<gfx::Icon> original = gfx::LoadResourceIcon(128, 16);
  ASSERT_TRUE(original);
  int clear = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Adds 1 for each transparent pixel, for the check after the loops.
      clear += original->IsTransparent(x, y);
      EXPECT_EQ(decoded->At(x, y),
                original->IsTransparent(x, y) ? gfx::Rgb(0, 0, 0) : original->image.At(x, y))
          << x << "," << y;
    }
  // Without a transparent pixel, the comparison with black above would never have been used.
  EXPECT_GT(clear, 0) << "icon 128 has a transparent background";

  // An index and a list that do not exist, an unknown resource, and a size that is no number. The
  // last gives 400 and the others 404, so the check asks only for 400 or more.
  for (const char* path : {"/api/imagelist/5/2.png", "/api/imagelist/6/0.png", "/api/picture/99999.png",
                           "/api/picture/128.png?size=x"}) {
    auto missing = client->Get(WithToken(path));
    ASSERT_TRUE(missing);
    EXPECT_GE(missing->status, 400) << path;
  }
}

TEST_F(ServerTest, TheClientFilesAreServed) {
  // "/" is served like a file of its own, beside the name index.html.
  for (const char* path : {"/", "/index.html", "/app.js", "/style.css"}) {
    auto r = client->Get(WithToken(path));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << path;
    EXPECT_FALSE(r->body.empty()) << path;
  }
  EXPECT_EQ(client->Get(WithToken("/app.js"))->get_header_value("Content-Type"),
            "text/javascript; charset=utf-8");
  EXPECT_EQ(client->Get(WithToken("/missing.js"))->status, 404);
}

// Both refusals come from Start, each with a text that tells the user what to do: the option to
// add, or another port to choose.
TEST(ServerStart, RefusesANonLoopbackAddressWithoutAllowRemoteAndAPortInUse) {
  test::ScriptedUi source;
  ServerConfig remote;
  remote.listen.host = "0.0.0.0";
  remote.listen.port = 0;
  Server refused(source, remote);
  std::string error;
  // Fails in the check of the options, before a token is made or a port is bound.
  EXPECT_FALSE(refused.Start(error));
  EXPECT_NE(error.find("--allow-remote"), std::string::npos) << error;
  EXPECT_FALSE(refused.Running());

  ServerConfig any;
  any.listen.port = 0;
  Server first(source, any);
  ASSERT_TRUE(first.Start(error)) << error;
  ServerConfig same;
  // `first` is still running on this port, so the second server must fail when it binds.
  same.listen.port = first.Port();
  Server second(source, same);
  std::ostringstream out, log;
  EXPECT_FALSE(StartAndAnnounce(second, "prog", out, log));
  // The URL line is printed only after a successful start, so a reader of `out` never gets an
  // address that does not work.
  EXPECT_EQ(out.str(), "");
  const std::string port = std::to_string(first.Port());
  // The full wording is compared, since the user is meant to copy the options from it.
  EXPECT_NE(
      log.str().find("prog: cannot listen on 127.0.0.1:" + port + ": another program uses port " + port +
                     "; choose another with --listen 127.0.0.1:PORT (--listen 127.0.0.1:0 picks a free one)"),
      std::string::npos)
      << log.str();
}

TEST(ServerStart, AnnouncesOneLineWithTheUrl) {
  test::ScriptedUi source;
  ServerConfig config;
  config.listen.port = 0;
  Server server(source, config);
  std::ostringstream out, log;
  ASSERT_TRUE(StartAndAnnounce(server, "prog", out, log)) << log.str();
  // Equality and not a search: nothing may stand before or after the one line.
  EXPECT_EQ(out.str(), "prog: user interface at " + server.Url() + "\n");
  // The default address is loopback, so the note about remote access must not appear.
  EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace web
