#pragma once
// The pages that polled lately, by the name each gives its polls ("page=ID"), so that the
// end of the program can wait until every one of them was told. Bounded whatever clients
// send: a name is at most kMaxNameBytes (the server refuses longer ones), a page not
// seen for kRecent is forgotten, and at most kMaxPages are kept (the one seen longest ago
// goes first).
#include <chrono>
#include <string>
#include <unordered_map>

namespace web {

class RecentPages {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kMaxNameBytes = 64;
  static constexpr size_t kMaxPages = 256;
  static constexpr std::chrono::minutes kRecent{1};

  void Seen(const std::string& page, Clock::time_point now);
  void Told(const std::string& page);
  // Every page seen within kRecent before `now` has been told.
  bool AllTold(Clock::time_point now) const;
  size_t Size() const { return pages_.size(); }

 private:
  struct Page {
    Clock::time_point seen;
    bool told = false;
  };
  std::unordered_map<std::string, Page> pages_;
};

}  // namespace web
