/*
 * Runs the port check on plain files that stand in for serial ports: a missing one, one this user
 * may use, and one seen by a user without rights to it. Root passes permission checks, so under
 * root the last case runs in a child process that gives up its rights and sends its answer back
 * through a pipe.
 */
#include "platform/PortAccess.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/TestFolder.h"

namespace {

// What PortAccessProblem says of `port` to a user outside the port's group: as root, a
// child turned into "nobody"; otherwise this user, with the port's mode taken away.
std::string ProblemForAnOutsider(const std::string& port) {
  if (geteuid() != 0) {
    chmod(port.c_str(), 0);
    return platform::PortAccessProblem(port).value_or("");
  }
  const group* dialout = getgrnam("dialout");
  // The mode 0660 shuts out everyone but root and the group, so "nobody" is refused.
  if (chown(port.c_str(), 0, dialout ? dialout->gr_gid : 20) != 0 || chmod(port.c_str(), 0660) != 0)
    return "";
  int fds[2];
  if (pipe(fds) != 0) return "";
  // Only the child gives up root, which cannot be undone; the test process keeps its rights.
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string problem = "(could not become nobody)";
    // The user id goes last: once it is no longer root, the groups could not be changed.
    if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0)
      problem = platform::PortAccessProblem(port).value_or("");
    [[maybe_unused]] const ssize_t n = write(fds[1], problem.data(), problem.size());
    // _exit skips the exit handlers and stream flushing inherited from the test process.
    _exit(0);
  }
  // While the parent held its own write end open, read would never report the end of the data.
  close(fds[1]);
  std::string problem;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    problem.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return problem;
}

TEST(PortAccess, NamesAMissingPortAndADeniedOneWithItsGroupAndTheFix) {
  platform::TestFolder folder;
  chmod(folder.Path().c_str(), 0755);  // the outsider must reach the port's folder
  EXPECT_NE(
      platform::PortAccessProblem((folder.Path() / "ttyUSB9").string()).value_or("").find("does not exist"),
      std::string::npos);

  const std::string port = (folder.Path() / "ttyUSB0").string();
  std::ofstream(port) << "";
  EXPECT_EQ(platform::PortAccessProblem(port), std::nullopt) << "a port this user may use";
  const std::string problem = ProblemForAnOutsider(port);
  EXPECT_NE(problem.find("permission denied on the port " + port), std::string::npos) << problem;
  EXPECT_NE(problem.find("sudo usermod -aG "), std::string::npos) << problem;
}

}  // namespace
