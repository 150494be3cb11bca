#pragma once
// Test rig for the board firmware: virtual time, captured output, scripted network.
// Header only, for the board's unit tests.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/board/BoardFirmware.h"
#include "sim/common/Nmea.h"

namespace sim::board::testing {

class FakeScheduler : public BoardScheduler {
 public:
  void After(std::chrono::milliseconds delay, std::function<void()> action) override {
    queue_.emplace(std::make_pair(now_ + delay, seq_++), std::move(action));
  }
  std::chrono::steady_clock::time_point Now() const override { return now_; }
  std::chrono::system_clock::time_point Utc() const override { return utc0_ + (now_ - start_); }
  // Runs everything due within the next ms milliseconds, in time order.
  void Advance(long long ms) {
    auto end = now_ + std::chrono::milliseconds(ms);
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
      auto it = queue_.begin();
      now_ = std::max(now_, it->first.first);
      auto action = std::move(it->second);
      queue_.erase(it);
      action();
    }
    now_ = end;
  }

 private:
  std::chrono::steady_clock::time_point start_{std::chrono::hours(1000)};
  std::chrono::steady_clock::time_point now_ = start_;
  // 2024-03-01 12:00:00.000 UTC
  std::chrono::system_clock::time_point utc0_{std::chrono::seconds(1709294400)};
  std::map<std::pair<std::chrono::steady_clock::time_point, uint64_t>, std::function<void()>> queue_;
  uint64_t seq_ = 0;
};

class FakeOutput : public BoardOutput {
 public:
  void Send(const std::string& text) override { events.push_back(text); }
  void SetPortBaud(uint32_t baud) override { events.push_back("<baud " + std::to_string(baud) + ">"); }
  void Note(const std::string& text) override { notes.push_back(text); }
  std::vector<std::string> events;
  std::vector<std::string> notes;
};

class FakeLinks : public NetworkLinks {
 public:
  void FetchSourceTable(const NtripRequest& r,
                        std::function<void(bool, std::string, std::string)> done) override {
    requests.push_back(r);
    if (tableOk)
      done(true, table, "");
    else
      done(false, "", tableWhy);
  }
  void ConnectMountPoint(const NtripRequest& r, StreamHandlers h) override {
    requests.push_back(r);
    mount = std::move(h);
    if (mountOk)
      mount.connected(true, "");
    else
      mount.connected(false, mountWhy);
  }
  void SendToMountPoint(std::string bytes) override { upstream.push_back(bytes); }
  void DisconnectMountPoint() override { ++mountDisconnects; }
  void ConnectDirect(const std::string& host, int port, StreamHandlers h) override {
    directHost = host + ":" + std::to_string(port);
    direct = std::move(h);
    direct.connected(directOk, directOk ? "" : "connection refused");
  }
  void DisconnectDirect() override { ++directDisconnects; }

  bool tableOk = true, mountOk = true, directOk = true;
  // What the client says when the table or the mount point fails.
  std::string tableWhy = "refused", mountWhy = "caster answered: ICY 401 Unauthorized";
  std::string table =
      "STR;M1;Id;RTCM 3.2;;2;GPS;N;DEU;48.10;11.50;1;0;g;none;B;N;9600;\r\nENDSOURCETABLE\r\n";
  std::vector<NtripRequest> requests;
  std::vector<std::string> upstream;
  StreamHandlers mount, direct;
  std::string directHost;
  int mountDisconnects = 0, directDisconnects = 0;
};

// A firmware on fake time, output and network, with default configuration.
struct Rig {
  explicit Rig(BoardConfig config = {}) : firmware(std::move(config), output, scheduler, links) {}
  // Sends a command line (CR LF added) and lets `ms` of virtual time pass; returns
  // what was sent meanwhile.
  std::vector<std::string> Ask(const std::string& line, long long ms = 200) {
    size_t before = output.events.size();
    firmware.OnLine(line + "\r\n");
    scheduler.Advance(ms);
    return {output.events.begin() + static_cast<long>(before), output.events.end()};
  }
  // The one answer of a command, as its body ("PQVRR,ACK"), checksum checked.
  // Periodic output (NMEA and the VEC, OBI, A2D, WTI, POS, SAT sentences) is skipped.
  std::string AnswerBody(const std::string& line, long long ms = 200) {
    std::vector<std::string> texts;
    for (auto& t : Ask(line, ms))
      if (!Periodic(t)) texts.push_back(t);
    if (texts.size() != 1) return "<" + std::to_string(texts.size()) + " answers>";
    std::string body;
    bool has = false, ok = false;
    if (!SplitNmeaLine(texts[0], &body, &has, &ok)) return "<not a sentence: " + texts[0] + ">";
    if (!has || !ok) return "<bad checksum: " + texts[0] + ">";
    return body;
  }
  static bool Periodic(const std::string& t) {
    if (t.rfind("$G", 0) == 0) return true;
    for (const char* kind : {"VEC", "OBI", "A2D", "WTI", "POS", "SAT"})
      if (t.rfind(std::string("$PQVRR,") + kind + ",", 0) == 0) return true;
    return false;
  }
  FakeOutput output;
  FakeScheduler scheduler;
  FakeLinks links;
  BoardFirmware firmware;
};

}  // namespace sim::board::testing
