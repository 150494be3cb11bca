/*
 * Talks to NTRIP casters and direct TCP peers on worker threads and hands the outcome to the event
 * loop. A table fetch is one request whose body is read to its end and normalised. A stream
 * connects, checks the answer head if there is a caster, then stays in Pump until the peer closes
 * or StopStream is called. The mount point and direct slots hold one stream each. The shared stop
 * and alive flags silence stream callbacks still queued on the loop, and the destructor joins the
 * threads before the members go.
 */
#include "sim/board/TcpNetworkLinks.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "sim/common/Tcp.h"

namespace sim::board {
namespace {
constexpr int kConnectMs = 10000;
constexpr int kAnswerMs = 15000;  // for the head of an answer
constexpr int kTableMs = 30000;   // for a whole source table

// Reads the head of an answer (up to the blank line); what came after it is left
// in *rest. A NTRIP 1.0 "ICY 200 OK" may end with a single CR LF.
bool ReadHead(int fd, std::string* head, std::string* rest, std::string* why) {
  std::string data;
  char buffer[4096];
  // One deadline covers the whole head, so a caster that sends a few bytes at a time can't extend
  // the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
  while (true) {
    // "ICY 200 OK" (NTRIP 1.0) is a single line, and binary data may follow at once.
    if (data.rfind("ICY 200 OK\r\n", 0) == 0) {
      // The status line with its CR LF is 12 bytes. A second CR LF at offset 12 is skipped too,
      // giving 14; anything else there already belongs to the stream and must stay in *rest.
      size_t skip = data.compare(12, 2, "\r\n") == 0 ? 14 : 12;
      *head = "ICY 200 OK";
      *rest = data.substr(std::min(skip, data.size()));
      return true;
    }
    size_t end = data.find("\r\n\r\n");
    size_t skip = 4;
    // Accepts a head whose lines end in a bare LF, but only when no CR LF blank line has been
    // found.
    if (end == std::string::npos) {
      end = data.find("\n\n");
      skip = 2;
    }
    if (end != std::string::npos) {
      *head = data.substr(0, end);
      *rest = data.substr(end + skip);
      return true;
    }
    // Tested before each read, so data can pass this bound by one 4096-byte buffer at most.
    if (data.size() > 16384) {
      *why = "answer head too long";
      return false;
    }
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count());
    // -2 means timeout, whether the read reports it or the deadline has already passed. Zero and
    // other negative values end the connection below.
    int n = left > 0 ? ReadWithTimeout(fd, buffer, sizeof buffer, left) : -2;
    if (n == -2) {
      *why = "no answer from the caster";
      return false;
    }
    if (n <= 0) {
      // A peer that closes right after an unterminated ICY line still counts as having answered.
      // Any other partial head is an error.
      if (!data.empty() && data.rfind("ICY 200 OK", 0) == 0) {
        *head = data;
        rest->clear();
        return true;
      }
      *why = data.empty() ? "the caster closed the connection" : "answer ended early";
      return false;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
}
}  // namespace

// Reads the first word as the kind and the second as the status, so "HTTP/1.1 200 OK" gives HTTP
// and 200. A code that isn't a number becomes 0. Framing fields are written only when their header
// appears, so pass a fresh struct to get the defaults otherwise.
bool ParseCasterAnswerHead(std::string_view head, CasterAnswerHead* out) {
  std::istringstream in{std::string(head)};
  std::string line;
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream status(line);
  std::string first, code;
  status >> first >> code;
  if (first == "SOURCETABLE")
    out->kind = "SOURCETABLE";
  else if (first == "ICY")
    out->kind = "ICY";
  else if (first.rfind("HTTP/", 0) == 0)
    out->kind = "HTTP";
  else
    return false;
  out->status = std::atoi(code.c_str());
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    // Values are lowercased as well as names, so "Chunked" matches the search for "chunked".
    for (auto& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) out->chunked = true;
    if (name == "content-length") out->contentLength = std::atoll(value.c_str());
  }
  return true;
}

bool SourceTableLines(std::string_view body, std::string* out) {
  out->clear();
  bool any = false;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    std::string_view line =
        body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? body.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    *out += line;
    *out += "\r\n";
    // Stops at the end marker and ignores what follows it. A body holding the marker alone returns
    // false, because any is set only by lines before it.
    if (line == "ENDSOURCETABLE") return any;
    any = true;
  }
  if (any) *out += "ENDSOURCETABLE\r\n";
  return any;
}

// Version 1 sends HTTP/1.0 with neither Host nor Connection. An empty mount point yields "GET /",
// the form used to ask for the source table.
std::string TcpNetworkLinks::RequestText(const NtripRequest& r) {
  std::string text = "GET /" + r.mountPoint + (r.version2 ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n");
  if (r.version2) {
    text += "Host: " + r.host + ":" + std::to_string(r.port) + "\r\n";
    text += "Ntrip-Version: Ntrip/2.0\r\n";
  }
  text += "User-Agent: NTRIP OmbrelSim/1.0\r\n";
  if (!r.login.empty() || !r.password.empty())
    text += "Authorization: Basic " + Base64Encode(r.login + ":" + r.password) + "\r\n";
  if (r.version2) text += "Connection: close\r\n";
  text += "\r\n";
  return text;
}

TcpNetworkLinks::~TcpNetworkLinks() {
  // Cleared before the joins, so stream callbacks still queued on the loop do nothing once this
  // object is gone.
  alive_->store(false);
  StopStream(mount_);
  StopStream(direct_);
  for (auto& t : fetches_)
    if (t.joinable()) t.join();
}

void TcpNetworkLinks::FetchSourceTable(const NtripRequest& request,
                                       std::function<void(bool, std::string, std::string)> done) {
  auto alive = alive_;
  fetches_.emplace_back([this, request, done = std::move(done), alive] {
    auto finish = [&](bool ok, std::string table, std::string why) {
      if (!alive->load()) return;
      loop_.Post([done, ok, table = std::move(table), why = std::move(why)] { done(ok, table, why); });
    };
    std::string why;
    int fd = ConnectLoopback(request.host, request.port, kConnectMs, &why);
    if (fd < 0) return finish(false, "", why);
    std::string head, body;
    CasterAnswerHead h;
    if (!WriteAll(fd, RequestText(request)) || !ReadHead(fd, &head, &body, &why)) {
      close(fd);
      return finish(false, "", why.empty() ? "request not sent" : why);
    }
    // ICY announces a data stream rather than a table, so it is refused here even with status 200.
    if (!ParseCasterAnswerHead(head, &h) || h.status != 200 || h.kind == "ICY") {
      close(fd);
      return finish(false, "", "caster answered: " + head.substr(0, head.find('\r')));
    }
    // Read the body: by length, chunked, or until ENDSOURCETABLE or the end.
    ChunkedDecoder chunks;
    std::string decoded;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTableMs);
    std::string raw = std::move(body);
    bool broken = false;
    // Consumes raw into decoded and tells whether the body is complete. Chunked framing takes
    // precedence over a length, and the end marker is looked for only when neither header was
    // given.
    auto have = [&] {
      if (h.chunked) {
        std::string piece;
        if (!chunks.Feed(raw, &piece)) broken = true;
        raw.clear();
        decoded += piece;
        return chunks.Finished();
      }
      decoded += raw;
      raw.clear();
      if (h.contentLength >= 0) return static_cast<long long>(decoded.size()) >= h.contentLength;
      return decoded.find("ENDSOURCETABLE") != std::string::npos;
    };
    char buffer[4096];
    // have() runs before the first read because the table may have arrived whole along with the
    // head.
    while (!have() && !broken) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count());
      int n = left > 0 ? ReadWithTimeout(fd, buffer, sizeof buffer, left) : -2;
      // A timeout or a close only ends the reading. The lines collected so far are still judged
      // below, and a missing end marker gets added.
      if (n <= 0) break;
      raw.assign(buffer, static_cast<size_t>(n));
    }
    close(fd);
    std::string table;
    if (broken || !SourceTableLines(decoded, &table))
      return finish(false, "", "no source table in the answer");
    finish(true, std::move(table), "");
  });
}

// Replaces whatever the slot held, so the old thread has ended before the new one starts. The
// thread keeps a plain pointer to the Stream, which stays valid because StopStream joins before it
// frees the slot.
void TcpNetworkLinks::StartStream(std::unique_ptr<Stream>& slot, std::function<void(Stream&)> body) {
  StopStream(slot);
  slot = std::make_unique<Stream>();
  Stream* s = slot.get();
  s->thread = std::thread([s, body = std::move(body)] { body(*s); });
}

// The order matters: the flag makes Pump end without reporting a close, shutdown wakes a blocked
// read, and only after the join is the descriptor closed, so the worker can't touch a reused
// number. Don't call it from the stream's own thread, which would be joining itself.
void TcpNetworkLinks::StopStream(std::unique_ptr<Stream>& slot) {
  if (!slot) return;
  slot->stop->store(true);
  {
    std::lock_guard<std::mutex> lock(slot->writeMutex);
    if (slot->fd >= 0) shutdown(slot->fd, SHUT_RDWR);
  }
  if (slot->thread.joinable()) slot->thread.join();
  if (slot->fd >= 0) close(slot->fd);
  slot.reset();
}

namespace {
// Reads a stream until stopped or closed, handing each piece to `data` on the loop.
void Pump(int fd, const std::shared_ptr<std::atomic<bool>>& stop, bool chunked, std::string first,
          EventLoop& loop, const std::shared_ptr<std::atomic<bool>>& alive,
          const NetworkLinks::StreamHandlers& h) {
  ChunkedDecoder chunks;
  auto deliver = [&](std::string raw) {
    std::string bytes;
    if (chunked) {
      if (!chunks.Feed(raw, &bytes)) return false;
    } else {
      bytes = std::move(raw);
    }
    if (!bytes.empty())
      loop.Post([alive, stop, data = h.data, bytes = std::move(bytes)] {
        // Checked when the callback runs, not when it is posted, since the stream may be stopped
        // in between.
        if (alive->load() && !stop->load()) data(bytes);
      });
    return true;
  };
  std::string why = "closed by the peer";
  if (!first.empty() && !deliver(std::move(first))) why = "bad chunked data";
  char buffer[4096];
  while (!stop->load() && why == "closed by the peer") {
    // The 200 ms limit lets the loop look at stop regularly even when the peer is silent.
    int n = ReadWithTimeout(fd, buffer, sizeof buffer, 200);
    if (n == -2) continue;
    if (n <= 0) break;
    if (!deliver(std::string(buffer, static_cast<size_t>(n)))) why = "bad chunked data";
  }
  // A stop from this side is not reported as closed; only the peer's end or bad data is.
  if (stop->load()) return;
  loop.Post([alive, stop, closed = h.closed, why] {
    if (alive->load() && !stop->load()) closed(why);
  });
}
}  // namespace

void TcpNetworkLinks::ConnectMountPoint(const NtripRequest& request, StreamHandlers handlers) {
  auto alive = alive_;
  StartStream(mount_, [this, request, handlers, alive](Stream& s) {
    auto connected = [&](bool ok, std::string why) {
      loop_.Post([alive, stop = s.stop, cb = handlers.connected, ok, why] {
        if (alive->load() && !stop->load()) cb(ok, why);
      });
    };
    std::string why;
    int fd = ConnectLoopback(request.host, request.port, kConnectMs, &why);
    if (fd < 0) return connected(false, why);
    {
      // Publishes the descriptor under the lock that StopStream and SendToMountPoint take to read
      // it. From here StopStream closes it, so the error returns below leave it open.
      std::lock_guard<std::mutex> lock(s.writeMutex);
      s.fd = fd;
    }
    std::string head, rest;
    CasterAnswerHead h;
    if (!WriteAll(fd, RequestText(request)) || !ReadHead(fd, &head, &rest, &why))
      return connected(false, why);
    // An unknown mount point may be answered with the table and status 200, so the kind has to be
    // checked as well.
    bool streams = ParseCasterAnswerHead(head, &h) && h.status == 200 && h.kind != "SOURCETABLE";
    if (!streams) {
      std::string status = head.substr(0, head.find('\r'));
      return connected(false, h.kind == "SOURCETABLE" ? "no such mount point (the caster sent its table)"
                                                      : "caster answered: " + status);
    }
    connected(true, "");
    // rest holds stream bytes that arrived in the same reads as the head; dropping them would lose
    // the start of the data.
    Pump(fd, s.stop, h.chunked, std::move(rest), loop_, alive, handlers);
  });
}

// The lock covers only the descriptor. mount_ itself is unguarded, so call this on the thread that
// connects and disconnects.
void TcpNetworkLinks::SendToMountPoint(std::string bytes) {
  if (!mount_) return;
  std::lock_guard<std::mutex> lock(mount_->writeMutex);
  if (mount_->fd >= 0) WriteAll(mount_->fd, bytes);
}

void TcpNetworkLinks::DisconnectMountPoint() { StopStream(mount_); }

void TcpNetworkLinks::ConnectDirect(const std::string& host, int port, StreamHandlers handlers) {
  auto alive = alive_;
  StartStream(direct_, [this, host, port, handlers, alive](Stream& s) {
    std::string why;
    int fd = ConnectLoopback(host, port, kConnectMs, &why);
    bool ok = fd >= 0;
    if (ok) {
      std::lock_guard<std::mutex> lock(s.writeMutex);
      s.fd = fd;
    }
    loop_.Post([alive, stop = s.stop, cb = handlers.connected, ok, why] {
      if (alive->load() && !stop->load()) cb(ok, why);
    });
    // A direct peer has no answer head, so there are no first bytes to pass on and no chunked
    // framing.
    if (ok) Pump(fd, s.stop, false, "", loop_, alive, handlers);
  });
}

void TcpNetworkLinks::DisconnectDirect() { StopStream(direct_); }

}  // namespace sim::board
