/*
 * Records when each page was last seen and whether it was told, and trims the map only when a new
 * name takes it past kMaxPages.
 */
#include "web/RecentPages.h"

namespace web {

void RecentPages::Seen(const std::string& page, Clock::time_point now) {
  if (page.empty() || page.size() > kMaxNameBytes) return;
  // Only the time changes: a page already told stays told.
  pages_[page].seen = now;
  if (pages_.size() <= kMaxPages) return;
  // Stale pages go first, so the search below runs only when over 256 were seen within the last
  // minute.
  std::erase_if(pages_, [&](const auto& entry) { return now - entry.second.seen >= kRecent; });
  while (pages_.size() > kMaxPages) {
    auto oldest = pages_.begin();
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
      if (it->second.seen < oldest->second.seen) oldest = it;
    pages_.erase(oldest);
  }
}

void RecentPages::Told(const std::string& page) {
  if (auto it = pages_.find(page); it != pages_.end()) it->second.told = true;
}

bool RecentPages::AllTold(Clock::time_point now) const {
  for (const auto& [name, page] : pages_)
    if (now - page.seen < kRecent && !page.told) return false;
  return true;
}

}  // namespace web
