#pragma once
// The program's correction link from this computer: it keeps the rover's latest GGA from
// the receiver's sentences and uploads it when the station wants it (its NMEA flag in
// the caster's cached source table) or the options force it, tells the watcher which
// of the two holds (the monitor's "needs GGA" hint), writes each good frame into the
// receiver through CGnssReceiver::WriteCorrections at most at the line's rate, tells
// the terminal each change of state (never a password), and hands every event on to
// a watcher (the correction monitor) when one is set.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "corrections/CorrectionFeed.h"
#include "corrections/CorrectionLink.h"
#include "corrections/CorrectionWriter.h"
#include "links/CorrectionProfiles.h"
#include "receiver/GnssReceiver.h"
#include "receiver/SentenceSink.h"
#include "toolbase/ComputerLink.h"

namespace app {

// The source of --corrections URL; a password "-" is the first line of `in`. nullopt
// after telling `err` why (never with the password).
std::optional<corrections::SourceSpec> CorrectionsFromCommandLine(const std::string& url, std::istream& in,
                                                                  std::ostream& err);

class ComputerCorrections : public toolbase::ComputerLink,
                            public receiver::SentenceSink,
                            public corrections::CorrectionFeed {
 public:
  using Log = std::function<void(const std::string&)>;
  explicit ComputerCorrections(Log log);
  ~ComputerCorrections() override;

  // The receiver the frames go into, while it exists; nullptr before it is destroyed.
  // Waits for a write under way to end.
  void SetReceiver(CGnssReceiver* receiver);
  // Also told every event (not owned; set before Connect).
  void SetWatcher(corrections::CorrectionFeed* watcher) { watcher_ = watcher; }
  // Where the casters' source tables are cached; the user's cache folder unless set.
  void SetSourceTableCache(std::filesystem::path folder) { sourceTableCache_ = std::move(folder); }

  void Connect(const corrections::SourceSpec& spec, const corrections::LinkOptions& options) override;
  void ConnectWithFallback(const corrections::SourceSpec& spec, const corrections::LinkOptions& options,
                           const corrections::SourceSpec& fallback,
                           const corrections::LinkOptions& fallbackOptions,
                           std::chrono::seconds after) override;
  void Disconnect() override;
  toolbase::ComputerLinkStatus Status() const override;

  void Offer(std::string_view sentence) override;  // keeps the latest GGA

 private:
  void OnFrame(const corrections::Rtcm3Frame& frame, Clock::time_point received) override;
  void OnBadFrame() override;
  void OnBytes(size_t count) override;
  void OnLinkState(corrections::LinkState state, const std::string& text, Clock::time_point retryAt) override;
  void OnGgaSent() override;
  void WriteFrame(const corrections::Rtcm3Frame& frame);
  // The options with the GGA upload on when the source's station wants it.
  corrections::LinkOptions WithStationsGgaNeed(const corrections::SourceSpec& spec,
                                               corrections::LinkOptions options) const;

  Log log_;
  corrections::CorrectionFeed* watcher_ = nullptr;
  std::filesystem::path sourceTableCache_;
  std::mutex receiverMutex_;
  CGnssReceiver* receiver_ = nullptr;
  corrections::CorrectionWriter writer_;
  mutable std::mutex mutex_;
  std::optional<std::string> gga_;
  toolbase::ComputerLinkStatus status_;
  std::unique_ptr<corrections::CorrectionLink> link_;
  // With a fallback: which source writes into the receiver, decided every second by the
  // policy on the supervisor thread; the first source keeps running (and reconnecting)
  // beside the fallback so that its return is seen.
  std::unique_ptr<corrections::CorrectionLink> fallbackLink_;
  std::unique_ptr<links::FallbackPolicy> policy_;  // under mutex_
  std::thread supervisor_;
  std::atomic<bool> stopSupervisor_{false};
};

}  // namespace app
