#include "receiver/SentenceFramer.h"

#include <algorithm>
#include <cstring>

#include "receiver/ReplyRecords.h"

namespace receiver {
namespace {

constexpr std::string_view kSourceTableReply = "$PQVRR,NTR,TBL";
constexpr std::string_view kSourceTableEnd = "ENDSOURCETABLE";
constexpr std::string_view kBannerStart = "RECEIVER VERSION";
constexpr size_t kHeaderLengthNmea = 6;  // "$GPGGA"
constexpr size_t kHeaderLengthQvr = 10;  // "$PQVRR,VEC"
constexpr int kBannerCountdown = 15;     // characters after the "R" before the test
constexpr int kBannerLines = 4;
constexpr size_t kSourceTableLineMax = 1023;
constexpr size_t kBoardTextMax = 32767;  // the board's 32768-byte buffer less its zero byte
constexpr size_t kNmeaTextMax = 4096;

bool Printable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0x20 && u <= 0x7E) || c == '\r' || c == '\n';
}

}  // namespace

FramerSettings BoardFramerSettings() { return {kBoardTextMax, true, false, false}; }
FramerSettings NmeaFramerSettings() { return {kNmeaTextMax, false, true, true}; }

SentenceFramer::SentenceFramer(FramerSettings settings)
    : settings_(settings), buffer_(settings.maxTextLength + 1) {}

bool SentenceFramer::Begins(std::string_view prefix) const {
  return position_ >= prefix.size() && std::memcmp(buffer_.data(), prefix.data(), prefix.size()) == 0;
}

void SentenceFramer::StartNext() {
  delivered_ = false;
  state_ = kHunting;
  position_ = 0;
  headerLength_ = kHeaderLengthNmea;
  banner_ = bannerRecognised_ = false;
  bannerCountdown_ = bannerLines_ = 0;
  sourceTable_ = false;
  lineLength_ = 0;
  tableSeen_ = tableFull_ = false;
  tableLineStart_ = 0;
  if (dollarPending_) {
    dollarPending_ = false;
    buffer_[0] = '$';
    position_ = 1;
    state_ = kDollarSeen;
  }
}

void SentenceFramer::Reset() { StartNext(); }

bool SentenceFramer::Deliver(size_t end) {
  buffer_[end] = '\0';
  length_ = end;
  delivered_ = true;
  ++counts_.texts;
  return true;
}

void SentenceFramer::Drop() {
  position_ = 0;
  state_ = kHunting;
  tableSeen_ = false;
}

void SentenceFramer::StartSentence() {
  buffer_[0] = '$';
  position_ = 1;
  state_ = kDollarSeen;
  tableSeen_ = false;
}

// The table text is kept up to its bound; the buffer grows in steps as it arrives.
bool SentenceFramer::RoomForTableByte() {
  if (position_ < buffer_.size() - 1) return true;
  if (buffer_.size() > kSourceTableLimit) return false;
  buffer_.resize(std::min(buffer_.size() * 2, kSourceTableLimit + 1));
  return true;
}

bool SentenceFramer::OnQuiet() {
  if (delivered_) return false;
  // A source table that never shows its end line is delivered after a quiet read.
  if (state_ == kSourceTable && Begins(kSourceTableReply)) return Deliver(TableText());
  return false;
}

bool SentenceFramer::Feed(char c) {
  if (delivered_) StartNext();
  buffer_[position_] = c;
  if (state_ == kSourceTable) {
    // Table text may hold "$" in its free-text fields; only a line that begins with one
    // is the receiver's next sentence, which ends a table that never showed its end.
    if (c == '$' && lineLength_ == 0 && (tableFull_ || position_ == tableLineStart_)) {
      dollarPending_ = true;
      return Deliver(TableText());
    }
  } else if (state_ != kHunting && c == '$') {
    ++counts_.broken;
    StartSentence();
    return false;
  }
  if (settings_.printableOnly && state_ != kHunting && state_ != kSourceTable && !Printable(c)) {
    // Binary bytes inside a sentence: the receiver switched protocols, or noise.
    ++counts_.broken;
    Drop();
    return false;
  }
  switch (state_) {
    case kHunting:
      if (c == '$') {
        StartSentence();
        banner_ = bannerRecognised_ = false;
      } else if (settings_.boardTexts && !banner_ && c == 'R') {
        banner_ = true;
        bannerRecognised_ = false;
        bannerCountdown_ = kBannerCountdown;
        position_ = 1;
      } else if (banner_ && !bannerRecognised_) {
        ++position_;
        if (--bannerCountdown_ == 0) {
          if (Begins(kBannerStart)) {
            bannerRecognised_ = true;
            type_ = kSentenceBanner;
            bannerLines_ = kBannerLines;
          } else {
            counts_.noiseBytes += position_;
            banner_ = false;
            position_ = 0;
          }
        }
      } else if (banner_) {
        ++position_;
        if (c == '\n' && --bannerLines_ == 0) return Deliver(position_);
      } else {
        ++counts_.noiseBytes;  // between texts: dropped, the position stays 0
      }
      break;
    case kDollarSeen:
      if (c == 'P' || c == 'G' || (settings_.anyTalker && c >= 'A' && c <= 'Z')) {
        headerLength_ = c == 'P' ? kHeaderLengthQvr : kHeaderLengthNmea;
        ++counts_.starts;
        ++position_;
        state_ = kHeader;
      } else {
        ++counts_.noiseBytes;
        Drop();
      }
      break;
    case kHeader:
      ++position_;
      if (position_ == headerLength_) {
        type_ = SentenceTypeOfHeader(std::string_view(buffer_.data(), headerLength_));
        sourceTable_ = settings_.boardTexts && type_ == kSentenceNtr;
        state_ = kBody;
      }
      break;
    case kBody:
      ++position_;
      if (c == '\r') {
        if (sourceTable_ && type_ == kSentenceNtr && Begins(kSourceTableReply)) {
          state_ = kSourceTable;
          tableSeen_ = true;
          lineLength_ = 0;
          tableLineStart_ = position_;
          tableFull_ = false;
        } else {
          state_ = kAfterCr;
        }
      }
      break;
    case kSourceTable:
      ++sourceTableBytes_;
      if (!tableFull_) ++position_;
      if (c != '\r' && c != '\n' && lineLength_ < kSourceTableLineMax) line_[lineLength_++] = c;
      if (lineLength_ == kSourceTableEnd.size() &&
          std::memcmp(line_, kSourceTableEnd.data(), lineLength_) == 0) {
        // Past the bound the end line is not kept: the text ends with its last whole line.
        if (tableFull_) return Deliver(tableLineStart_);
        sourceTable_ = false;
        lineLength_ = 0;
        state_ = kBody;
      } else if (c == '\n') {
        lineLength_ = 0;
        if (!tableFull_) tableLineStart_ = position_;
      }
      break;
    case kAfterCr:
      if (c == '\n') return Deliver(position_ + 1);
      ++counts_.broken;
      Drop();
      break;
  }
  if (tableSeen_) {
    // A source table has its own, larger bound; the end line's CR LF still needs room.
    if (!tableFull_ && !RoomForTableByte()) {
      if (state_ != kSourceTable) return Deliver(position_);
      tableFull_ = true;
    }
    return false;
  }
  // Text longer than the bound is dropped and hunting starts again.
  if (position_ >= settings_.maxTextLength) {
    ++counts_.overLong;
    Drop();
    banner_ = bannerRecognised_ = false;
  }
  return false;
}

}  // namespace receiver
