// ombrel as its desktop entry (ombrel --open) and its systemd units (ombrel --service)
// start it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "support/ChildProcess.h"
#include "support/ProgramEnvironment.h"

namespace {

using Environment = e2e::ProgramEnvironment;

using namespace std::chrono_literals;

// Reads lines until the one with the page's address; all lines read are kept.
std::optional<std::string> ReadUntilAddress(e2e::ChildProcess& process, std::vector<std::string>& lines) {
  // Each line gets its own 30 s, so a program that keeps printing other lines can hold this loop
  // for longer. When no line comes, the loop ends and the caller gets no address.
  while (auto line = process.ReadLine(30s)) {
    lines.push_back(*line);
    if (line->find("user interface at ") != std::string::npos) return *line;
  }
  return std::nullopt;
}

// Polls until the file holds `text` `count` times, at most `limit`.
bool WaitForText(const std::string& file, const std::string& text, int count, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string content = e2e::ReadFile(file);
    int found = 0;
    // The search goes on one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa". The file is read anew each round, so the count starts again from zero.
    for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) ++found;
    if (found >= count) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Polls with WNOHANG so that a child that hangs cannot hang the test. The result is -1 both when
// the time runs out and when a signal killed the child. Success reaps the child, so the same pid
// cannot be asked twice.
int ExitStatusWithin(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

TEST(DesktopStart, OpenHandsTheBrowserAPrivatePageThatLeadsToTheUrlAndASecondStartOpensItAgain) {
  Environment environment;
  // The opener records the file it was given and that file's text.
  const std::string opener = environment.folder.File("opener");
  const std::string opened = environment.folder.File("opened.log");
  {
    // The inner block closes the stream before the program starts; otherwise the script's text
    // could still sit in the buffer when the opener is run.
    std::ofstream script(opener);
    // Both commands append, so a second opening adds to the log and can be told from the first by
    // counting.
    script << "#!/bin/sh\necho \"argument: $*\" >> '" << opened << "'\ncat \"$1\" >> '" << opened << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("OMBREL_BROWSER_OPENER", opener.c_str(), 1);

  e2e::ChildProcess first;
  // Port 0 lets the system choose a free port, so the real address has to be read from the
  // program's output.
  ASSERT_TRUE(first.Start(OMBREL_OMBREL_PATH, {"--open", "--listen", "127.0.0.1:0"}));
  std::vector<std::string> lines;
  const auto address = ReadUntilAddress(first, lines);
  ASSERT_TRUE(address) << "no URL line";
  std::smatch m;
  ASSERT_TRUE(std::regex_search(*address, m, std::regex(R"(http://127\.0\.0\.1:\d+/\?token=[0-9a-f]+)")));
  const std::string url = m[0];

  // The closing quote is part of the text searched for, so a longer address that merely begins
  // with this one does not count.
  ASSERT_TRUE(WaitForText(opened, "url=" + url + "\"", 1, 20s)) << e2e::ReadFile(opened);
  const std::string log = e2e::ReadFile(opened);
  // Only the opener's argument line is checked for the token; the page's text below it must hold
  // the token, being the way to the URL.
  const std::string argumentLine = log.substr(0, log.find('\n'));
  EXPECT_EQ(argumentLine.find("token"), std::string::npos) << "the token never goes on a command line";
  const std::string page = argumentLine.substr(std::string("argument: ").size());
  struct stat info {};
  ASSERT_EQ(stat(page.c_str(), &info), 0) << page;
  // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the page with the token is the user's alone";

  e2e::ChildProcess second;
  // The first program still runs in the same environment. The second is given a free port of its
  // own to listen on, yet the URL expected below is the first one's.
  ASSERT_TRUE(second.Start(OMBREL_OMBREL_PATH, {"--open", "--listen", "127.0.0.1:0"}));
  EXPECT_EQ(ExitStatusWithin(second.Pid(), 10s), 0) << "a second start opens the running one's page and ends";
  EXPECT_TRUE(WaitForText(opened, "url=" + url + "\"", 2, 20s)) << e2e::ReadFile(opened);
  unsetenv("OMBREL_BROWSER_OPENER");
}

// The service manager's end of the notification socket.
class NotifySocket {
 public:
  // Binds first and then names the path in NOTIFY_SOCKET, so it must be built before the service
  // starts. Messages sent before ReceiveUntil is called wait in the socket.
  explicit NotifySocket(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() writes no terminator; the zeroed struct and the byte held back supply it.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    setenv("NOTIFY_SOCKET", path.c_str(), 1);
  }
  ~NotifySocket() {
    close(fd_);
    unsetenv("NOTIFY_SOCKET");
  }
  bool Bound() const { return bound_; }
  // The messages received until one holds `text`, at most `limit`.
  std::string ReceiveUntil(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Text received by an earlier call is searched first, so a message that has already come is
    // found without waiting.
    while (received_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      // The short poll brings the loop back to the deadline check at least every 100 ms while
      // nothing arrives.
      if (poll(&p, 1, 100) != 1) continue;
      char buffer[4096];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      // One recv takes one datagram; the newline keeps the end of one message and the start of the
      // next from joining into a false match.
      if (n > 0) received_.append(buffer, static_cast<size_t>(n)).append("\n");
    }
    return received_;
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
  std::string received_;
};

TEST(DesktopStart, ServiceReportsItsAddressToTheManagerAndKeepsTheTokenOutOfItsLog) {
  Environment environment;
  NotifySocket manager(environment.folder.File("notify"));
  ASSERT_TRUE(manager.Bound());
  e2e::ChildProcess service;
  ASSERT_TRUE(service.Start(OMBREL_OMBREL_PATH, {"--service", "--listen", "127.0.0.1:0"}));
  std::vector<std::string> lines;
  const auto address = ReadUntilAddress(service, lines);
  ASSERT_TRUE(address) << "no address line";
  std::smatch m;
  // The pattern stops at the slash after the port, so m[0] is the bare address that the status
  // message must repeat.
  ASSERT_TRUE(std::regex_search(*address, m, std::regex(R"(http://127\.0\.0\.1:\d+/)")));
  for (const auto& line : lines) EXPECT_EQ(line.find("token="), std::string::npos) << line;

  const std::string messages = manager.ReceiveUntil("READY=1", 20s);
  EXPECT_NE(messages.find("READY=1"), std::string::npos) << messages;
  EXPECT_NE(messages.find("STATUS=User interface at " + m[0].str()), std::string::npos) << messages;
  EXPECT_EQ(messages.find("token"), std::string::npos) << messages;

  kill(service.Pid(), SIGTERM);
  EXPECT_NE(manager.ReceiveUntil("STOPPING=1", 20s).find("STOPPING=1"), std::string::npos);
  // 128 + 15 = 143 as an ordinary exit status: the program handled the signal and ended by itself.
  // Death by the signal would give -1 here.
  EXPECT_EQ(ExitStatusWithin(service.Pid(), 20s), 128 + SIGTERM);
}

}  // namespace
