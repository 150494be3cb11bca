/*
 * Answers NTRIP requests on a loopback port and streams generated RTCM 3 frames to clients that
 * ask for a mount point. AcceptOne gives each connection a thread running Serve, which collects
 * the request head, has AnswerRequest work out the answer without touching a socket, and then
 * either closes or enters the epoch loop. The threads share the list of client sockets, guarded by
 * mutex_, and the stop flag. Listen must succeed before AcceptOne is called.
 */
#include "sim/caster/Caster.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "sim/caster/StreamShaper.h"
#include "sim/common/Nmea.h"
#include "sim/common/Rtcm3.h"
#include "sim/common/Tcp.h"

namespace sim::caster {
namespace {
// Limit for the whole request head, not for each read, so a client sending one byte at a time is
// still cut off after ten seconds.
constexpr int kRequestMs = 10000;

// Compares header names without regard to case and returns the first match, less its leading
// spaces. A missing header and an empty one look the same to the caller.
std::string Header(const std::string& head, const std::string& wanted) {
  std::istringstream in(head);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    if (name.size() != wanted.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(name[i])) !=
          std::tolower(static_cast<unsigned char>(wanted[i])))
        same = false;
    if (!same) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    return value;
  }
  return "";
}

// A GGA sentence with a good checksum, as a client sends its position.
bool IsGga(const std::string& line) {
  // The two talker characters are skipped, so GPGGA and GNGGA both count. The size test guarantees
  // the six characters that compare needs: offset 2 plus the four of "GGA,".
  std::string body;
  bool hasChecksum = false, ok = false;
  return SplitNmeaLine(line, &body, &hasChecksum, &ok) && hasChecksum && ok && body.size() > 5 &&
         body.compare(2, 4, "GGA,") == 0;
}

// The first of several entries with one name wins. The pointer goes into c.mounts, so it holds
// only while that vector is unchanged.
const MountPoint* FindMount(const CasterConfig& c, const std::string& name) {
  for (const auto& m : c.mounts)
    if (m.name == name) return &m;
  return nullptr;
}
}  // namespace

CasterAnswer AnswerRequest(const CasterConfig& config, std::string_view headView) {
  std::string head(headView);
  CasterAnswer a;
  std::istringstream first(head.substr(0, head.find('\n')));
  std::string method, path, protocol;
  first >> method >> path >> protocol;
  // This header alone selects the version: "POST / HTTP/1.1" without it is refused with an
  // HTTP/1.0 status.
  bool v2 = Header(head, "Ntrip-Version").find("2.0") != std::string::npos;
  std::string version = v2 ? "NTRIP 2.0" : "NTRIP 1.0";
  std::string status = v2 ? "HTTP/1.1 " : "HTTP/1.0 ";
  auto simple = [&](const std::string& code, const std::string& extra = "") {
    a.text = status + code + "\r\n" + (v2 ? "Ntrip-Version: Ntrip/2.0\r\n" : "") +
             "Server: NTRIP OmbrelSim-Caster/1.0\r\n" + extra + "Connection: close\r\n\r\n";
    a.summary = method + " " + path + " " + version + ": " + code;
  };
  if (method != "GET" || path.empty() || path[0] != '/') {
    simple("400 Bad Request");
    return a;
  }
  std::string mount = path.substr(1);
  auto table = [&] {
    std::string body = config.table.Body();
    if (v2) {
      a.text =
          "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nServer: NTRIP OmbrelSim-Caster/1.0\r\n"
          "Content-Type: gnss/sourcetable\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    } else {
      a.text =
          "SOURCETABLE 200 OK\r\nServer: NTRIP OmbrelSim-Caster/1.0\r\nContent-Type: text/plain\r\n"
          "Content-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    a.summary = "GET " + path + " " + version + ": source table";
  };
  if (mount.empty()) {
    table();
    return a;
  }
  // The name is checked before the login, so an unknown mount point is never answered with 401.
  if (!config.table.Lists(mount) && !FindMount(config, mount)) {
    // NTRIP 1.0 casters answer an unknown mount point with their table.
    if (v2)
      simple("404 Not Found");
    else
      table();
    return a;
  }
  // An empty user name leaves the mount point open, as does having no entry in config.mounts.
  if (const MountPoint* m = FindMount(config, mount); m && !m->user.empty()) {
    std::string auth = Header(head, "Authorization");
    std::string decoded;
    // The prefix test must come first: it guarantees the six characters that substr(6) steps over.
    bool ok = auth.rfind("Basic ", 0) == 0 && Base64Decode(auth.substr(6), &decoded) &&
              decoded == m->user + ":" + m->password;
    if (!ok) {
      simple("401 Unauthorized", "WWW-Authenticate: Basic realm=\"/" + mount + "\"\r\n");
      return a;
    }
  }
  a.streams = true;
  a.mountPoint = mount;
  if (v2) {
    a.chunked = true;
    a.text =
        "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nServer: NTRIP OmbrelSim-Caster/1.0\r\n"
        "Content-Type: gnss/data\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  } else {
    a.text = "ICY 200 OK\r\n";
  }
  a.summary = "GET " + path + " " + version + ": streaming";
  return a;
}

Caster::~Caster() { Stop(); }

bool Caster::Listen(int port, std::string* error) {
  listenFd_ = ListenLoopback(port, error);
  if (listenFd_ < 0) return false;
  port_ = BoundPort(listenFd_);
  return true;
}

void Caster::AcceptOne() {
  int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Listed under the lock that Forget also takes; otherwise a quick client's thread could look for
  // its socket too early and leave it open.
  clientFds_.push_back(fd);
  clients_.emplace_back([this, fd] { Serve(fd); });
}

void Caster::Stop() {
  stop_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Shutting down wakes threads blocked on their sockets. The lock is released before the joins
    // because each thread needs it in Forget on its way out; holding it would deadlock.
    for (int fd : clientFds_) shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : clients_)
    if (t.joinable()) t.join();
  clients_.clear();
  for (int fd : clientFds_) close(fd);
  clientFds_.clear();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
}

void Caster::Serve(int fd) {
  std::string head;
  char buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestMs);
  while (head.find("\r\n\r\n") == std::string::npos && head.find("\n\n") == std::string::npos) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count());
    int n = left > 0 ? ReadWithTimeout(fd, buffer, sizeof buffer, left) : -2;
    // The size is tested before the append, so the head can grow to 8192 + 4096 = 12288 bytes
    // before the next read gives up.
    if (n <= 0 || head.size() > 8192 || stop_) {
      shutdown(fd, SHUT_RDWR);
      Forget(fd);
      return;
    }
    head.append(buffer, static_cast<size_t>(n));
  }
  CasterAnswer a = AnswerRequest(config_, head);
  log_.Note(a.summary);
  if (!WriteAll(fd, a.text) || !a.streams) {
    shutdown(fd, SHUT_RDWR);
    Forget(fd);
    return;
  }
  // Stream until the client goes; what it sends (its GGA) is logged. A mount point
  // that needs the client's position waits for its first GGA.
  StreamShaper shaper({a.chunked, config_.oddChunks, config_.dropAfterBytes});
  bool waitingForGga = config_.needsGga.count(a.mountPoint) > 0;
  if (waitingForGga) log_.Note("waiting for a GGA on " + a.mountPoint);
  uint32_t epoch = 0;
  std::string upstream;
  Ecef base = ToEcef(config_.base);
  auto next = std::chrono::steady_clock::now();
  while (!stop_) {
    auto now = std::chrono::steady_clock::now();
    // While the GGA is awaited the schedule moves on but epoch stays 0, so the data, once it
    // flows, begins with the station message.
    if (now >= next && waitingForGga) {
      next += std::chrono::milliseconds(static_cast<int>(config_.streamIntervalSeconds * 1000));
      continue;
    }
    if (now >= next) {
      std::string frames;
      if (epoch % 5 == 0) frames += Rtcm3Frame(Rtcm3StationMessage(config_.stationId, base));
      auto tow = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count() %
                                       604800000);
      frames += Rtcm3Frame(Rtcm3EmptyObservationMessage(config_.stationId, tow));
      // Written before Dropped is asked, so the client still gets the last bytes up to the limit.
      if (!WriteAll(fd, shaper.Shape(frames))) break;
      if (shaper.Dropped()) {
        log_.Note(Format("dropping the client of %s after %llu bytes", a.mountPoint.c_str(),
                         static_cast<unsigned long long>(shaper.DataBytes())));
        break;
      }
      ++epoch;
      next += std::chrono::milliseconds(static_cast<int>(config_.streamIntervalSeconds * 1000));
      continue;
    }
    // The cast drops fractions, so 1 is added: with 0.4 ms left the wait is 1 ms, not a busy loop
    // of zero waits. The 200 ms cap bounds how long a raised stop_ goes unnoticed here.
    int wait =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
    int n = ReadWithTimeout(fd, buffer, sizeof buffer, std::min(wait, 200));
    if (n == 0 || n == -1) break;
    if (n > 0) {
      upstream.append(buffer, static_cast<size_t>(n));
      // Takes complete lines only; an unfinished one stays in upstream for the next read.
      for (size_t end; (end = upstream.find('\n')) != std::string::npos; upstream.erase(0, end + 1)) {
        std::string line = upstream.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        log_.Note("from the client on " + a.mountPoint + ": " + line);
        if (waitingForGga && IsGga(line)) {
          waitingForGga = false;
          // Sends the first epoch at once instead of at the next scheduled time.
          next = std::chrono::steady_clock::now();
        }
      }
      if (upstream.size() > 4096) upstream.clear();
    }
  }
  log_.Note("client of " + a.mountPoint + " gone");
  shutdown(fd, SHUT_RDWR);
  Forget(fd);
}

// Removing and closing under one lock keeps Stop from shutting down a descriptor number that the
// system has meanwhile given to another socket.
void Caster::Forget(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = clientFds_.begin(); it != clientFds_.end(); ++it) {
    if (*it == fd) {
      clientFds_.erase(it);
      close(fd);
      return;
    }
  }
}

}  // namespace sim::caster
