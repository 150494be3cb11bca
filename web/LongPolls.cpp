// GET /api/state waits for news without holding a thread: the request is parked and one
// thread answers it when a newer snapshot is out, the wait status changed, its time is up
// or the server stops. A page has one poll at a time (a newer one from the same page
// answers the older at once), a poll whose client has gone is dropped, and when too many
// wait the oldest is answered at once, so abandoned polls cannot pile up.
#include "web/ServerImpl.h"
#include "web/StateJson.h"

namespace web {

namespace {

constexpr size_t kMaxWaitingPolls = 64;
// Neither thread wakes for nothing: the watch waits for a snapshot (or the stop), the
// poll thread for news, a poll's deadline, a client that went, or the stop.
constexpr std::chrono::hours kNoPeriod{24};
constexpr const char* kJson = "application/json; charset=utf-8";

}  // namespace

void Server::Impl::Wake() {
  { std::lock_guard lock(mutex); }  // the poll thread between its check and its wait sees the news
  changed.notify_all();
}

void Server::Impl::WatchSnapshots() {
  uint64_t seen = ui.Latest()->revision;
  for (;;) {
    if (watchStop) return;
    std::shared_ptr<const ui::Snapshot> next = ui.WaitNewer(seen, kNoPeriod, watchStop);
    if (next && next->revision != seen) {
      seen = next->revision;
      {
        std::lock_guard lock(mutex);
        latestRevision = seen;
      }
      changed.notify_all();
    }
  }
}

bool Server::Impl::PollReady(const Poll& poll) const {
  uint64_t latest = ui.Latest()->revision;
  // A page that has seen a revision this program never made is out of step: answer it.
  return stopping || ended || latest != poll.since || latestRevision > poll.since ||
         (poll.waitSeen && WaitVersion() != *poll.waitSeen) ||
         std::chrono::steady_clock::now() >= poll.deadline;
}

void Server::Impl::AnswerState(Poll& poll) {
  std::shared_ptr<const ui::Snapshot> snapshot = ui.Latest();
  WaitStatus::View wait = config.waitStatus ? config.waitStatus->Current() : WaitStatus::View{};
  std::optional<ProgramEnd> end;
  {
    std::lock_guard lock(mutex);
    end = ended;
  }
  poll.response.SetContent(StateJsonText(*snapshot, wait, WaitVersion(), ui.NowMs(), end ? &*end : nullptr),
                           kJson);
  poll.responder.Send(std::move(poll.response));
  if (end && !poll.page.empty()) {
    {
      std::lock_guard lock(mutex);
      pages.Told(poll.page);
    }
    told.notify_all();
  }
}

void Server::Impl::HandleState(const HttpRequest& request, HttpResponse response, HttpResponder responder) {
  std::optional<uint64_t> values[3];
  const char* names[3] = {"since", "wait", "timeout"};
  for (int i = 0; i < 3; ++i) {
    if (!request.HasParam(names[i])) continue;
    values[i] = ParseWholeNumber(request.Param(names[i]));
    if (!values[i]) {
      Fail(response, 400, std::string("parameter \"") + names[i] + "\" must be a whole number");
      return responder.Send(std::move(response));
    }
  }
  auto limit = config.longPollLimit;
  if (values[2] && std::chrono::milliseconds(*values[2]) < limit)
    limit = std::chrono::milliseconds(*values[2]);
  if (request.Param("page").size() > RecentPages::kMaxNameBytes) {
    Fail(response, 400,
         "parameter \"page\" is longer than " + std::to_string(RecentPages::kMaxNameBytes) + " bytes");
    return responder.Send(std::move(response));
  }
  Poll poll;
  poll.since = values[0].value_or(0);
  poll.waitSeen = values[1];
  poll.deadline = std::chrono::steady_clock::now() + limit;
  poll.page = request.Param("page");
  poll.response = std::move(response);
  poll.responder = std::move(responder);
  Park(std::move(poll));
}

void Server::Impl::Park(Poll poll) {
  std::vector<Poll> now;
  {
    std::lock_guard lock(mutex);
    pages.Seen(poll.page, std::chrono::steady_clock::now());
    // A client that sends nothing more is answered now: later nobody may be there.
    if (PollReady(poll) || poll.responder.ClientGone()) {
      now.push_back(std::move(poll));
    } else {
      for (auto it = polls.begin(); it != polls.end();) {
        bool samePage = !poll.page.empty() && it->page == poll.page;
        if (samePage) {
          now.push_back(std::move(*it));
          it = polls.erase(it);
        } else {
          ++it;
        }
      }
      while (polls.size() >= kMaxWaitingPolls) {
        now.push_back(std::move(polls.front()));
        polls.pop_front();
      }
      polls.push_back(std::move(poll));
    }
  }
  changed.notify_all();
  // Polls replaced or pushed out are answered too; to a client that has gone the answer
  // is merely dropped.
  for (Poll& p : now) AnswerState(p);
}

void Server::Impl::AnswerPolls() {
  std::unique_lock lock(mutex);
  for (;;) {
    std::vector<Poll> due;
    auto next = std::chrono::steady_clock::now() + kNoPeriod;
    for (auto it = polls.begin(); it != polls.end();) {
      // A client that half-closed still reads its answer; one that has gone drops it.
      if (PollReady(*it) || it->responder.ClientGone()) {
        due.push_back(std::move(*it));
        it = polls.erase(it);
      } else {
        next = std::min(next, it->deadline);
        ++it;
      }
    }
    if (!due.empty()) {
      lock.unlock();
      for (Poll& poll : due) AnswerState(poll);
      lock.lock();
      continue;  // news that came meanwhile is seen by the next look
    }
    if (stopping) return;
    changed.wait_until(lock, next);
  }
}

}  // namespace web
