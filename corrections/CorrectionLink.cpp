/*
 * Keeps one correction source running on a thread of its own and hands each good RTCM 3 frame to
 * the sink. Run repeats Attempt, which opens the source by its kind, reads until it fails or ends,
 * and returns an Outcome that decides between stopping, trying again at once and waiting for the
 * schedule. The bytes go through the shared framer_, and the feed is told of states, bytes and
 * frames on the same thread. Stop sets stop_, which ends the waits and read loops, and then joins
 * the thread.
 */
#include "corrections/CorrectionLink.h"

#include <fstream>

#include "corrections/ByteStream.h"
#include "corrections/GgaSentence.h"
#include "corrections/NtripRequest.h"
#include "corrections/NtripResponse.h"
#include "corrections/ReconnectSchedule.h"
#include "corrections/Rtcm3Messages.h"

namespace corrections {
namespace {

constexpr int kReadSliceMs = 100;  // the longest a read waits before stop is looked at
constexpr size_t kReadSize = 4096;

std::string Seconds(std::chrono::seconds s) { return std::to_string(s.count()) + " s"; }

// When a source has gone quiet: told once after `quiet` without a good frame (again only
// after frames came back), and given up on after three times that.
class QuietWatch {
 public:
  using Clock = std::chrono::steady_clock;
  QuietWatch(std::chrono::seconds quiet, Clock::time_point now) : quiet_(quiet), last_(now) {}
  void Frames(Clock::time_point now) {
    last_ = now;
    told_ = false;
  }
  // The connection came up: quiet is counted from now.
  void Restart(Clock::time_point now) { last_ = now; }
  // True once per quiet spell, when it is to be told.
  bool TellQuiet(Clock::time_point now) {
    // With a quiet time of 10 s this is true once, 10 s after the last good frame, and false from
    // then on until Frames clears told_.
    if (told_ || now - last_ < quiet_) return false;
    told_ = true;
    return true;
  }
  // Independent of told_: with a quiet time of 10 s it turns true at 30 s.
  bool GiveUp(Clock::time_point now) const { return now - last_ >= quiet_ * 3; }

 private:
  std::chrono::seconds quiet_;
  Clock::time_point last_;
  bool told_ = false;
};

}  // namespace

CorrectionLink::CorrectionLink(SourceSpec spec, LinkOptions options, FrameSink sink, CorrectionFeed* feed,
                               GgaProvider gga)
    : spec_(std::move(spec)), options_(options), sink_(std::move(sink)), feed_(feed), gga_(std::move(gga)) {
  // An NTRIP 1.0 source starts with the old request. For the others AttemptNtrip sets the flag
  // once a 2.0 request has failed in a way that suggests an older caster, and it then holds for
  // later reconnects too.
  ntrip1Only_ = spec_.kind == SourceKind::kNtrip1;
}

CorrectionLink::~CorrectionLink() { Stop(); }

void CorrectionLink::Start() {
  // A thread that has ended by itself is still joinable, so a link that ran to its end needs Stop
  // before it can start again.
  if (thread_.joinable()) return;
  stop_ = false;
  // Set before the thread exists, so that a caller sees the link running as soon as Start returns,
  // and Run's own reset to false cannot be overwritten.
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void CorrectionLink::Stop() {
  {
    // The lock matters although stop_ is atomic: without it the change could fall between
    // SleepUntil's test of stop_ and its wait, and the wake-up would be lost until the time ran
    // out.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Waits for the thread, so it must not be called from the sink or the feed, which run on that
  // thread.
  if (thread_.joinable()) thread_.join();
}

bool CorrectionLink::SleepUntil(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  // True when the time was reached, false when stop was asked for. A time already past returns at
  // once.
  return !wake_.wait_until(lock, until, [this] { return stop_.load(); });
}

void CorrectionLink::State(LinkState state, const std::string& text, Clock::time_point retryAt) {
  // Kept so that the wait for a retry can repeat the cause. Run then passes lastText_ itself, a
  // self-assignment that std::string allows.
  lastText_ = text;
  if (feed_ != nullptr) feed_->OnLinkState(state, text, retryAt);
}

bool CorrectionLink::TakeData(std::string_view data) {
  if (data.empty()) return false;
  if (feed_ != nullptr) feed_->OnBytes(data.size());
  bool any = false;
  // The framer only counts bad frames, so they are told by the difference: if the count goes from
  // 2 to 3 while Next looks for a good frame, OnBadFrame is called once.
  uint64_t bad = framer_.Counts().badCrc;
  while (auto frame = framer_.Next(&data)) {
    const auto received = Clock::now();
    // The sink comes before all feed calls, so that watching the link does not delay the frame on
    // its way to the receiver.
    if (sink_) sink_(*frame);
    for (; bad < framer_.Counts().badCrc; ++bad)
      if (feed_ != nullptr) feed_->OnBadFrame();
    if (feed_ != nullptr) feed_->OnFrame(*frame, received);
    any = true;
  }
  // Bad frames found after the last good one, or in data with no good one, are still to be told.
  for (; bad < framer_.Counts().badCrc; ++bad)
    if (feed_ != nullptr) feed_->OnBadFrame();
  if (any) gotFrames_ = true;
  return any;
}

void CorrectionLink::Run() {
  ReconnectSchedule schedule;
  while (!stop_) {
    gotFrames_ = false;
    // A frame cut off by the end of the last connection must not be joined to the first bytes of
    // the new one.
    framer_.Reset();
    const Outcome outcome = Attempt();
    if (stop_ || outcome == Outcome::kEnd || !options_.reconnect) break;
    // Goes round without a wait or a kRetryAt state: used for the step down to NTRIP 1.0 and for
    // replaying a file again.
    if (outcome == Outcome::kRetryNow) continue;
    // Only a good frame counts as success. A source that accepts the connection and then sends
    // nothing usable does not reset the schedule.
    if (gotFrames_) schedule.Succeeded();
    const auto at = Clock::now() + schedule.NextDelay();
    // The wait keeps the cause in sight: the time of the next attempt is in `at`.
    State(LinkState::kRetryAt, lastText_, at);
    if (!SleepUntil(at)) break;
  }
  State(LinkState::kStopped, "Stopped.");
  running_ = false;
}

CorrectionLink::Outcome CorrectionLink::Attempt() {
  switch (spec_.kind) {
    case SourceKind::kNtrip:
    case SourceKind::kNtrips:
    case SourceKind::kNtrip1:
      return AttemptNtrip(!ntrip1Only_);
    case SourceKind::kTcp:
      return AttemptTcp();
    case SourceKind::kSerial:
      return AttemptSerial();
    case SourceKind::kFile:
      return AttemptFile();
  }
  return Outcome::kEnd;
}

CorrectionLink::Outcome CorrectionLink::AttemptNtrip(bool version2) {
  const std::string where = DescribeSource(spec_);
  State(LinkState::kConnecting, "Connecting to " + where + (version2 ? "" : " (NTRIP 1.0)"));
  const int timeoutMs = static_cast<int>(options_.connectTimeout.count() * 1000);
  OpenResult open =
      OpenNetworkStream(spec_.host, spec_.port, spec_.kind == SourceKind::kNtrips, timeoutMs, &stop_);
  // Tested before the general failure, since the stream is null in both cases but the remedy
  // differs.
  if (!open.stream && open.untrusted) {
    State(LinkState::kFailed, "Caster not trusted: " + open.error +
                                  ". Check the host name; a caster with a certificate from an authority of "
                                  "its own needs that authority in SSL_CERT_FILE.");
    return Outcome::kRetry;
  }
  if (!open.stream) {
    State(LinkState::kFailed, "Caster unreachable: " + open.error +
                                  ". Check the host name, the port and this computer's network connection.");
    return Outcome::kRetry;
  }
  // The connection stays owned by `open`, so every return below closes it.
  ByteStream& stream = *open.stream;
  if (!stream.Write(BuildNtripRequest(spec_, version2, false))) {
    State(LinkState::kFailed, "Caster unreachable: the request could not be sent (" + stream.Error() + ").");
    return Outcome::kRetry;
  }
  ResponseHeadParser head;
  ChunkedDecoder chunked;
  std::string data;
  char buffer[kReadSize];
  QuietWatch quiet(options_.noDataTime, Clock::now());
  auto headDeadline = Clock::now() + options_.connectTimeout;
  bool connected = false;
  Clock::time_point nextGga{};
  for (;;) {
    // Looked at on each pass; as a read waits at most kReadSliceMs, a stop is noticed soon even on
    // a silent connection.
    if (stop_) return Outcome::kEnd;
    long n = stream.Read(buffer, sizeof buffer, kReadSliceMs);
    const auto now = Clock::now();
    // A refusal cut off by the hang-up is still told as that refusal, below.
    if (n < 0 && !connected && head.End() != ResponseKind::kIncomplete) n = 0;
    if (n < 0) {
      // Only a 2.0 request gets here without a message. The next attempt uses 1.0, so a hang-up on
      // that one is reported as a failure and the two cannot alternate for ever.
      if (!connected && version2) {
        // A 1.0 caster may simply hang up on a 2.0 request.
        ntrip1Only_ = true;
        return Outcome::kRetryNow;
      }
      State(LinkState::kFailed, connected ? "The caster dropped the connection (" + stream.Error() +
                                                "). Corrections stopped; trying again."
                                          : "The caster closed the connection before answering (" +
                                                stream.Error() + "). Check the host and the port.");
      return Outcome::kRetry;
    }
    // Empty when the read timed out. The pass still goes on, because the quiet watch and the GGA
    // timer below depend on it.
    std::string_view input(buffer, static_cast<size_t>(n));
    if (!connected) {
      if (n == 0 && now > headDeadline) {
        State(LinkState::kFailed, "The caster at " + where + " did not answer within " +
                                      Seconds(options_.connectTimeout) + ". Check the host and the port.");
        return Outcome::kRetry;
      }
      // Takes the head off the front of input; what is left is the start of the body and is
      // handled in this same pass, so that frames sent along with the head are not lost.
      const ResponseKind kind = head.Feed(&input);
      // Skips the quiet watch as well: until the caster has answered, the head deadline is what
      // limits the wait.
      if (kind == ResponseKind::kIncomplete) continue;
      const ResponseHead& h = head.Head();
      switch (kind) {
        case ResponseKind::kData:
          connected = true;
          // The watch was made before the answer came, and the time spent waiting for the head is
          // not the station's silence.
          quiet.Restart(now);
          State(LinkState::kConnected, "Connected to " + where + (h.http ? " (NTRIP 2.0)" : " (NTRIP 1.0)"));
          // Due at once, so the first GGA goes out in this pass if there is a fix; some casters
          // send nothing before they have it.
          nextGga = now;
          break;
        case ResponseKind::kUnauthorized:
          State(LinkState::kFailed, "Wrong login: the caster refused the user name or password for " +
                                        spec_.mountPoint + " (401). Check the user name and the password.");
          return Outcome::kRetry;
        case ResponseKind::kNotFound:
        case ResponseKind::kSourceTable:
          State(LinkState::kFailed,
                "Unknown mount point: the caster has no station " + spec_.mountPoint +
                    (kind == ResponseKind::kNotFound ? " (404)" : " (it sent its source table)") +
                    ". Use Browse... to choose one of its stations.");
          return Outcome::kRetry;
        case ResponseKind::kHttpError:
          // These statuses can mean that the caster does not understand the 2.0 request, so 1.0 is
          // tried before anything is told. Another status, such as 403, is reported straight away.
          if (version2 && (h.status == 400 || h.status == 501 || h.status == 505)) {
            ntrip1Only_ = true;
            return Outcome::kRetryNow;
          }
          State(LinkState::kFailed, "The caster refused the request (HTTP " + std::to_string(h.status) + " " +
                                        h.reason + "). Check the mount point and the login.");
          return Outcome::kRetry;
        case ResponseKind::kWebPage:
          State(LinkState::kFailed,
                "The server at " + spec_.host + ":" + std::to_string(spec_.port) +
                    " answered with a web page, not as an NTRIP caster. Check the host and the port.");
          return Outcome::kRetry;
        default:
          if (version2 && kind == ResponseKind::kNotNtrip) {
            ntrip1Only_ = true;
            return Outcome::kRetryNow;
          }
          State(LinkState::kFailed, "The server at " + spec_.host + ":" + std::to_string(spec_.port) +
                                        " does not answer as an NTRIP caster. Check the host and the port.");
          return Outcome::kRetry;
      }
      if (h.http && h.chunked) chunked = ChunkedDecoder();
    }
    // The body.
    bool frames = false;
    if (!input.empty()) {
      if (head.Head().http && head.Head().chunked) {
        data.clear();
        const auto status = chunked.Feed(input, &data);
        if (status == ChunkedDecoder::Status::kError) {
          State(LinkState::kFailed, "The caster sent a malformed chunked stream. Trying again.");
          return Outcome::kRetry;
        }
        // Comes before the test for the end, so that frames in the last chunks still reach the
        // sink.
        frames = TakeData(data);
        if (status == ChunkedDecoder::Status::kEnd) {
          State(LinkState::kFailed, "The caster ended the stream. Trying again.");
          return Outcome::kRetry;
        }
      } else {
        frames = TakeData(input);
      }
    }
    // Bytes that never make a good frame (garbage, a slow drip) are no data either.
    if (frames) quiet.Frames(now);
    if (quiet.TellQuiet(now))
      State(LinkState::kNoData,
            "No data for " + Seconds(options_.noDataTime) + " from " + where + ": the station may be down" +
                (options_.sendGga ? "" : " or may need the rover's position (GGA)") + ".");
    if (quiet.GiveUp(now)) {
      State(LinkState::kFailed,
            "No data for " + Seconds(options_.noDataTime * 3) + " from " + where + ". Reconnecting.");
      return Outcome::kRetry;
    }
    if (options_.sendGga && gga_ && now >= nextGga) {
      // Set before the provider is asked, so that the interval runs from the attempt; without a
      // usable fix the shorter wait below replaces it.
      nextGga = now + options_.ggaInterval;
      if (auto sentence = gga_(); sentence && IsGgaWithFix(*sentence)) {
        // Any line end the provider left is taken off, so that exactly one CR LF is sent.
        std::string line = *sentence;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (stream.Write(line + "\r\n") && feed_ != nullptr) feed_->OnGgaSent();
      } else {
        nextGga = now + std::chrono::seconds(1);  // no fix yet: ask again soon
      }
    }
  }
}

CorrectionLink::Outcome CorrectionLink::AttemptTcp() {
  const std::string where = DescribeSource(spec_);
  State(LinkState::kConnecting, "Connecting to " + where);
  OpenResult open = OpenNetworkStream(spec_.host, spec_.port, false,
                                      static_cast<int>(options_.connectTimeout.count() * 1000), &stop_);
  if (!open.stream) {
    State(LinkState::kFailed,
          "Server unreachable: " + open.error + ". Check the host, the port and the network.");
    return Outcome::kRetry;
  }
  State(LinkState::kConnected, "Connected to " + where);
  char buffer[kReadSize];
  QuietWatch quiet(options_.noDataTime, Clock::now());
  for (;;) {
    if (stop_) return Outcome::kEnd;
    const long n = open.stream->Read(buffer, sizeof buffer, kReadSliceMs);
    const auto now = Clock::now();
    if (n < 0) {
      State(LinkState::kFailed,
            "The server dropped the connection (" + open.stream->Error() + "). Trying again.");
      return Outcome::kRetry;
    }
    // A read of 0 gives an empty view, for which TakeData returns false; the watch then runs on.
    if (TakeData(std::string_view(buffer, static_cast<size_t>(n)))) quiet.Frames(now);
    if (quiet.TellQuiet(now))
      State(LinkState::kNoData, "No data for " + Seconds(options_.noDataTime) + " from " + where + ".");
    if (quiet.GiveUp(now)) {
      State(LinkState::kFailed,
            "No data for " + Seconds(options_.noDataTime * 3) + " from " + where + ". Reconnecting.");
      return Outcome::kRetry;
    }
  }
}

CorrectionLink::Outcome CorrectionLink::AttemptSerial() {
  const std::string where = DescribeSource(spec_);
  State(LinkState::kConnecting, "Opening " + where);
  OpenResult open = OpenSerialStream(spec_.path, spec_.baud);
  if (!open.stream) {
    State(LinkState::kFailed, "Cannot use the radio modem: " + open.error + ".");
    return Outcome::kRetry;
  }
  State(LinkState::kConnected, "Reading " + where);
  char buffer[kReadSize];
  QuietWatch quiet(options_.noDataTime, Clock::now());
  for (;;) {
    if (stop_) return Outcome::kEnd;
    const long n = open.stream->Read(buffer, sizeof buffer, kReadSliceMs);
    const auto now = Clock::now();
    if (n < 0) {
      State(LinkState::kFailed, "The radio modem's port failed (" + open.stream->Error() + ").");
      return Outcome::kRetry;
    }
    // Unlike the network sources, the port is never given up for silence: reopening it would not
    // bring the base back, so the loop reads on until a failure or a stop.
    if (TakeData(std::string_view(buffer, static_cast<size_t>(n)))) quiet.Frames(now);
    if (quiet.TellQuiet(now))
      State(LinkState::kNoData, "No data for " + Seconds(options_.noDataTime) + " from " + where +
                                    ": check the radio's channel and the base.");
  }
}

CorrectionLink::Outcome CorrectionLink::AttemptFile() {
  const std::string where = DescribeSource(spec_);
  std::ifstream file(spec_.path, std::ios::binary);
  if (!file) {
    State(LinkState::kFailed, "Cannot read " + spec_.path + ": missing or no permission.");
    // Ends the link instead of retrying, unlike a source that cannot be reached.
    return Outcome::kEnd;
  }
  State(LinkState::kConnected, "Replaying " + where);
  // Replayed at its own rate: the time between two epochs of the first system seen is
  // waited before the frames of the later epoch.
  std::optional<GnssSystem> pace;
  uint32_t lastEpoch = 0;
  bool haveEpoch = false;
  auto due = Clock::now();
  char buffer[kReadSize];
  for (;;) {
    if (stop_) return Outcome::kEnd;
    file.read(buffer, sizeof buffer);
    const std::streamsize got = file.gcount();
    // The last block is usually short and sets the stream's fail state, so the count decides, not
    // the stream.
    if (got <= 0) break;
    std::string_view input(buffer, static_cast<size_t>(got));
    if (feed_ != nullptr) feed_->OnBytes(input.size());
    uint64_t bad = framer_.Counts().badCrc;
    // Does not use TakeData, because the wait for a later epoch has to come between taking a frame
    // out and passing it on.
    while (auto frame = framer_.Next(&input)) {
      for (; bad < framer_.Counts().badCrc; ++bad)
        if (feed_ != nullptr) feed_->OnBadFrame();
      if (const auto header = DecodeObservationHeader(frame->Payload())) {
        if (!pace) pace = header->system;
        // Other systems are not timed: their frames go out in file order, along with the pacing
        // system's.
        if (header->system == *pace) {
          if (haveEpoch && header->epochTime != lastEpoch) {
            const uint32_t weekMs = 7u * 24 * 3600 * 1000;
            // Adding a week keeps the unsigned difference right when the time of week wraps: from
            // 604799000 to 0 gives 1000 ms.
            const uint32_t gap = (header->epochTime + weekMs - lastEpoch) % weekMs;
            // A gap over 30 s, or a step back (which comes out as nearly a week), is replayed as 1
            // s. Adding to `due` rather than to the present time keeps the time spent on frames
            // from piling up as delay.
            due += std::chrono::milliseconds(gap <= 30000 ? gap : 1000);
            if (!SleepUntil(due)) return Outcome::kEnd;
          }
          lastEpoch = header->epochTime;
          haveEpoch = true;
        }
      }
      const auto received = Clock::now();
      if (sink_) sink_(*frame);
      if (feed_ != nullptr) feed_->OnFrame(*frame, received);
      gotFrames_ = true;
    }
    for (; bad < framer_.Counts().badCrc; ++bad)
      if (feed_ != nullptr) feed_->OnBadFrame();
  }
  if (options_.replayLoop) return Outcome::kRetryNow;
  State(LinkState::kFailed, "The end of " + spec_.path + " was reached.");
  return Outcome::kEnd;
}

}  // namespace corrections
