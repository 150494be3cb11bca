/*
 * Turns one reading of the receiver and the link into the items of the status line, in a fixed
 * order: receiver note, quality, satellites, age, link. Update keeps the losses it has seen and
 * the end times of the two "back" notes between calls, so one object must see the successive
 * readings, with nowMs from one clock that does not run backwards.
 */
#include "app/StatusLine.h"

#include <cmath>
#include <cstring>

#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace app {
namespace {

// PositionRecord::fixMode in words and colour.
struct QualityWords {
  int32_t fixMode;
  int stringId;
  const char* tone;
};
constexpr QualityWords kQualities[] = {
    {receiver::kFixNone, IDS_FIX_NONE, "bad"},
    {receiver::kFixAutonomous, IDS_FIX_SINGLE, "poor"},
    {receiver::kFixSbas, IDS_FIX_DGNSS, "fair"},
    {receiver::kFixDifferential, IDS_FIX_DGNSS, "fair"},
    {receiver::kFixRtkFloat, IDS_FIX_RTK_FLOAT, "good"},
    {receiver::kFixRtkFixed, IDS_FIX_RTK_FIXED, "best"},
    {receiver::kFixEstimated, IDS_FIX_ESTIMATED, "muted"},
};

const char* LinkTone(const corrections::CorrectionMonitorView& v) {
  if (!v.linkReported) return "good";  // data flows on a link that tells no state
  switch (v.state) {
    case corrections::LinkState::kConnected:
      return "good";
    case corrections::LinkState::kConnecting:
    case corrections::LinkState::kRetryAt:
      return "fair";
    case corrections::LinkState::kNoData:
    case corrections::LinkState::kFailed:
      return "bad";
    case corrections::LinkState::kStopped:
      return "muted";
  }
  // Reached only by a value outside the enumeration; the item then has no tone.
  return "";
}

// Rounds down, so an age of 1.7 s shows as 1.
std::wstring Whole(double seconds) { return std::to_wstring(static_cast<long long>(std::floor(seconds))); }

}  // namespace

std::vector<ui::StatusLineItem> StatusLine::Update(const StatusLineInputs& in, uint64_t nowMs) {
  std::vector<ui::StatusLineItem> items;
  if (!in.receiverLive) {
    receiverLost_ = true;
    // A new loss ends a "back" note still showing, so it cannot reappear beside a later reading.
    receiverBackUntil_.reset();
    items.push_back({"receiver", resources::String(IDS_LINE_NO_RECEIVER), "bad"});
  } else {
    // Set only on the first live reading after a loss; later readings do not extend the note. Back
    // at 3000 ms, it shows up to 7999 and is gone at 8000.
    if (receiverLost_) receiverBackUntil_ = nowMs + kBackShownMs;
    receiverLost_ = false;
    if (receiverBackUntil_ && nowMs < *receiverBackUntil_)
      items.push_back({"receiver", resources::String(IDS_LINE_RECEIVER_BACK), "good"});
    // A fix mode that is not in the table keeps the first row and reads as no fix.
    const QualityWords* quality = &kQualities[0];
    for (const QualityWords& q : kQualities)
      if (q.fixMode == in.position.fixMode) quality = &q;
    items.push_back({"quality", resources::String(quality->stringId), quality->tone});
    items.push_back(
        {"satellites",
         resources::FormatString(IDS_LINE_SATELLITES, {std::to_wstring(in.position.satellitesUsed)}), ""});
  }

  // The age the link's monitor measures, else the receiver's own for a differential fix.
  std::optional<double> age;
  // The link's age counts only while the link is up. The receiver's own is used for the modes from
  // SBAS to RTK fixed, a range that relies on the order of those codes.
  if (in.link && in.link->linkUp && in.link->ageSeconds)
    age = in.link->ageSeconds;
  else if (in.receiverLive && in.position.fixMode >= receiver::kFixSbas &&
           in.position.fixMode <= receiver::kFixRtkFixed)
    age = in.position.correctionAge;
  if (age) items.push_back({"age", resources::FormatString(IDS_LINE_AGE, {Whole(*age)}), ""});

  // A view that neither reports a state nor brings data gives no item and leaves the link's
  // history untouched.
  if (in.link && (in.link->linkReported || in.link->linkUp)) {
    const corrections::CorrectionMonitorView& v = *in.link;
    if (v.linkUp) {
      // Both flags are needed: a link still connecting for the first time is down but was never
      // up, so its first success brings no note.
      if (linkDown_ && linkWasUp_) linkBackUntil_ = nowMs + kBackShownMs;
      linkWasUp_ = true;
      linkDown_ = false;
    } else {
      linkDown_ = true;
      linkBackUntil_.reset();
    }
    if (linkBackUntil_ && nowMs < *linkBackUntil_) {
      items.push_back({"link", resources::String(IDS_LINE_LINK_BACK), "good"});
    } else if (v.retryInSeconds) {
      // Rounds up, so 11.2 s shows as 12 and the count reaches 0 only when no time is left.
      items.push_back(
          {"link",
           resources::FormatString(IDS_LINE_LINK_RETRY,
                                   {std::to_wstring(static_cast<long long>(std::ceil(*v.retryInSeconds)))}),
           LinkTone(v)});
    } else {
      // The name is widened char by char, which is right only for ASCII names.
      const char* state = v.linkReported ? corrections::LinkStateName(v.state) : "receiving";
      items.push_back({"link",
                       resources::FormatString(IDS_LINE_LINK, {std::wstring(state, state + strlen(state))}),
                       LinkTone(v)});
    }
  }
  return items;
}

}  // namespace app
