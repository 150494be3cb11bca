/*
 * Carries RTCM frames from a correction source into the receiver. A CorrectionLink hands each
 * frame to the writer, which passes the bytes on to the receiver, and reports its events to this
 * object, which updates the status, the log and the watcher. With a fallback, a supervisor thread
 * asks the policy which source to use and starts or stops a second link. Two locks keep the
 * threads apart: mutex_ for the status, the latest GGA and the policy, receiverMutex_ for the
 * receiver pointer.
 */
#include "app/ComputerCorrections.h"

#include <algorithm>
#include <chrono>
#include <istream>
#include <ostream>

#include "corrections/SourceTableFetch.h"

namespace app {
namespace {

// Until the receiver tells its line's rate: the fastest line the receivers use.
constexpr uint32_t kAssumedBaud = 115200;

}  // namespace

std::optional<corrections::SourceSpec> CorrectionsFromCommandLine(const std::string& url, std::istream& in,
                                                                  std::ostream& err) {
  corrections::UrlResult parsed = corrections::ParseSourceUrl(url);
  if (!parsed.spec) {
    err << "ombrel: --corrections: " << parsed.error << std::endl;
    return std::nullopt;
  }
  // Only a warning; the password from the URL is still used.
  if (!parsed.spec->passwordFromStdin && !parsed.spec->password.empty())
    err << "ombrel: --corrections: the password in the URL can be seen in the process list; write it as "
           "\"-\" to have it read from standard input"
        << std::endl;
  if (parsed.spec->passwordFromStdin) {
    std::string password;
    if (!std::getline(in, password)) {
      err << "ombrel: --corrections: the password \"-\" is read from standard input, which ended"
          << std::endl;
      return std::nullopt;
    }
    // getline removes just the line feed, so input ending in CR LF would leave the carriage return
    // as part of the password. An empty line gives an empty password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    parsed.spec->password = password;
    // The password is now in the spec, so nobody needs to read it again.
    parsed.spec->passwordFromStdin = false;
  }
  return parsed.spec;
}

ComputerCorrections::ComputerCorrections(Log log)
    : log_(std::move(log)),
      writer_(
          [this](std::string_view bytes) {
            // Under the receiver lock: SetReceiver(nullptr) waits for this write to end.
            std::lock_guard lock(receiverMutex_);
            // Without a receiver the write counts as failed and does not wait for one.
            return receiver_ != nullptr &&
                   receiver_->WriteCorrections(bytes.data(), static_cast<int>(bytes.size())) != 0;
          },
          kAssumedBaud) {}

// The supervisor and the links use the members below, so they must stop first; destroying a
// std::thread that is still joinable would also end the program.
ComputerCorrections::~ComputerCorrections() { Disconnect(); }

void ComputerCorrections::SetReceiver(CGnssReceiver* receiver) {
  std::lock_guard lock(receiverMutex_);
  receiver_ = receiver;
  // A rate of 0 or less is taken as unknown and leaves the writer at its present rate, at first
  // kAssumedBaud.
  if (receiver_ != nullptr && receiver_->GetLineBaudRate() > 0)
    writer_.SetBaud(static_cast<uint32_t>(receiver_->GetLineBaudRate()));
}

corrections::LinkOptions ComputerCorrections::WithStationsGgaNeed(const corrections::SourceSpec& spec,
                                                                  corrections::LinkOptions options) const {
  if (!spec.IsNtrip()) {
    options.sendGga = false;  // only a caster takes the rover's position
    return options;
  }
  const std::filesystem::path folder =
      sourceTableCache_.empty() ? corrections::DefaultSourceTableCacheFolder() : sourceTableCache_;
  // The cached table can only switch the upload on. A station that is not known there counts as
  // not asking, and the caller's own choice stands.
  if (corrections::CachedStationWantsGga(spec, folder).value_or(false)) options.sendGga = true;
  return options;
}

void ComputerCorrections::Connect(const corrections::SourceSpec& spec,
                                  const corrections::LinkOptions& asked) {
  // The old link must be gone before the status is reset, or its last events would end up in the
  // new link's status.
  Disconnect();
  const corrections::LinkOptions options = WithStationsGgaNeed(spec, asked);
  if (watcher_ != nullptr) watcher_->OnNeedsGga(options.sendGga);
  {
    std::lock_guard lock(mutex_);
    status_ = {};
    status_.up = true;
    status_.source = corrections::DescribeSource(spec);
  }
  {
    // Asked again, since the receiver may have learned its rate after SetReceiver.
    std::lock_guard lock(receiverMutex_);
    if (receiver_ != nullptr && receiver_->GetLineBaudRate() > 0)
      writer_.SetBaud(static_cast<uint32_t>(receiver_->GetLineBaudRate()));
  }
  // Frames reach the receiver through the frame callback alone. The same link also gets this
  // object as its feed, but OnFrame just informs the watcher, so no frame is written twice.
  link_ = std::make_unique<corrections::CorrectionLink>(
      spec, options, [this](const corrections::Rtcm3Frame& frame) { WriteFrame(frame); }, this,
      [this]() -> std::optional<std::string> {
        std::lock_guard lock(mutex_);
        return gga_;
      });
  link_->Start();
}

// Runs the first source at once and holds the second ready. Both are built here, but only the
// supervisor starts the fallback, when the policy asks for it.
void ComputerCorrections::ConnectWithFallback(const corrections::SourceSpec& spec,
                                              const corrections::LinkOptions& asked,
                                              const corrections::SourceSpec& fallback,
                                              const corrections::LinkOptions& fallbackAsked,
                                              std::chrono::seconds after) {
  Disconnect();
  const corrections::LinkOptions options = WithStationsGgaNeed(spec, asked);
  const corrections::LinkOptions fallbackOptions = WithStationsGgaNeed(fallback, fallbackAsked);
  // The monitor watches the first source.
  if (watcher_ != nullptr) watcher_->OnNeedsGga(options.sendGga);
  using Use = links::FallbackPolicy::Use;
  {
    std::lock_guard lock(mutex_);
    status_ = {};
    status_.up = true;
    status_.source = corrections::DescribeSource(spec);
    // The policy must exist before the first link starts, because that link's frame callback
    // reports to it.
    policy_ = std::make_unique<links::FallbackPolicy>(after, true);
    policy_->Started(Clock::now());
  }
  const auto gga = [this]() -> std::optional<std::string> {
    std::lock_guard lock(mutex_);
    return gga_;
  };
  link_ = std::make_unique<corrections::CorrectionLink>(
      spec, options,
      [this](const corrections::Rtcm3Frame& frame) {
        {
          // The lock ends before WriteFrame, so a write to the receiver does not hold up Status or
          // Offer.
          std::lock_guard lock(mutex_);
          if (policy_) policy_->Frame(Use::kPrimary, Clock::now());
        }
        WriteFrame(frame);
      },
      this, gga);
  // The fallback gets no feed: its events reach neither the status, the log nor the watcher, which
  // keep following the first source.
  fallbackLink_ = std::make_unique<corrections::CorrectionLink>(
      fallback, fallbackOptions,
      [this](const corrections::Rtcm3Frame& frame) {
        bool use;
        {
          // The supervisor stops this link only after the policy has switched back, so a late
          // frame can still arrive here; it is dropped.
          std::lock_guard lock(mutex_);
          use = policy_ && policy_->InUse() == Use::kFallback;
        }
        if (use) WriteFrame(frame);
      },
      nullptr, gga);
  link_->Start();
  // Disconnect has set this flag; left set, it would end the new thread at once.
  stopSupervisor_ = false;
  // The names are captured as strings because the specs are references that may not outlive this
  // call.
  supervisor_ = std::thread([this, fallbackName = corrections::DescribeSource(fallback),
                             primaryName = corrections::DescribeSource(spec)] {
    Use was = Use::kPrimary;
    while (!stopSupervisor_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      Use now;
      {
        std::lock_guard lock(mutex_);
        now = policy_ ? policy_->Decide(Clock::now()) : Use::kPrimary;
      }
      // Only a change is acted on, so each switch starts or stops the fallback once.
      if (now == was) continue;
      if (now == Use::kFallback) {
        if (log_)
          log_("corrections: no corrections from " + primaryName + ": falling back to " + fallbackName);
        fallbackLink_->Start();
      } else {
        if (log_) log_("corrections: " + primaryName + " is back");
        fallbackLink_->Stop();
      }
      was = now;
    }
  });
}

// The supervisor is joined first, as it could otherwise start the fallback while it is being
// stopped. mutex_ is taken only after both links are gone, because their callbacks lock it too.
// Calling this with nothing connected is harmless: the thread and both pointers are tested.
void ComputerCorrections::Disconnect() {
  stopSupervisor_ = true;
  if (supervisor_.joinable()) supervisor_.join();
  if (fallbackLink_) fallbackLink_->Stop();
  if (link_) link_->Stop();
  link_.reset();
  fallbackLink_.reset();
  std::lock_guard lock(mutex_);
  policy_.reset();
  status_.up = false;
  status_.state = corrections::LinkState::kStopped;
}

toolbase::ComputerLinkStatus ComputerCorrections::Status() const {
  std::lock_guard lock(mutex_);
  toolbase::ComputerLinkStatus status = status_;
  // These counts live in the writer, not in status_, and are put into the copy.
  const corrections::WriterCounts counts = writer_.Counts();
  status.framesWritten = counts.framesWritten;
  status.bytesDropped = counts.bytesDropped;
  return status;
}

void ComputerCorrections::Offer(std::string_view sentence) {
  // "$GNGGA," passes: a dollar sign, two characters for the talker, then "GGA,", 7 characters in
  // all. The length test comes first because substr throws when its start lies beyond the end.
  if (sentence.size() < 7 || sentence[0] != '$' || sentence.substr(3, 4) != "GGA,") return;
  std::lock_guard lock(mutex_);
  gga_ = std::string(sentence);
}

void ComputerCorrections::WriteFrame(const corrections::Rtcm3Frame& frame) { writer_.Write(frame); }

void ComputerCorrections::OnFrame(const corrections::Rtcm3Frame& frame, Clock::time_point received) {
  if (watcher_ != nullptr) watcher_->OnFrame(frame, received);
}
void ComputerCorrections::OnBadFrame() {
  if (watcher_ != nullptr) watcher_->OnBadFrame();
}
void ComputerCorrections::OnBytes(size_t count) {
  if (watcher_ != nullptr) watcher_->OnBytes(count);
}
void ComputerCorrections::OnGgaSent() {
  if (watcher_ != nullptr) watcher_->OnGgaSent();
}

// The status changes under the lock, but the log and the watcher are called after it is released,
// so either may ask for Status without a deadlock.
void ComputerCorrections::OnLinkState(corrections::LinkState state, const std::string& text,
                                      Clock::time_point retryAt) {
  {
    std::lock_guard lock(mutex_);
    status_.state = state;
    status_.text = text;
    status_.retryAt = retryAt;
    // A link that stopped by itself (the end of a file) is no longer up.
    if (state == corrections::LinkState::kStopped) status_.up = false;
  }
  // The terminal has just been told the cause of a wait; it is told the wait's length.
  if (log_ && state == corrections::LinkState::kRetryAt) {
    // Rounded up, so 4.2 s left reads as 5 s; a time already past reads as 0.
    const auto wait = std::chrono::ceil<std::chrono::seconds>(retryAt - Clock::now());
    log_("corrections: Next attempt in " + std::to_string(std::max<long long>(0, wait.count())) + " s");
  } else if (log_) {
    log_("corrections: " + text);
  }
  if (watcher_ != nullptr) watcher_->OnLinkState(state, text, retryAt);
}

}  // namespace app
