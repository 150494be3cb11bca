// ReceiverState::ReadSentence: one byte-level state machine that frames NMEA sentences,
// QVR replies, the multi-line NTRIP source table and the headerless version banner.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "receiver/ReceiverState.h"

namespace {

using receiver::kSentenceBufferSize;

constexpr uint32_t kByteTimeoutMs = 1000;
constexpr std::string_view kSourceTableReply = "$PQVRR,NTR,TBL";
constexpr std::string_view kSourceTableEnd = "ENDSOURCETABLE";
constexpr std::string_view kBannerStart = "RECEIVER VERSION";
constexpr size_t kHeaderLengthNmea = 6;  // "$GPGGA"
constexpr size_t kHeaderLengthQvr = 10;  // "$PQVRR,VEC"
constexpr int kBannerCountdown = 15;     // characters after the "R" before the test
constexpr int kBannerLines = 4;
constexpr size_t kSourceTableLineMax = 1023;
// The last byte of the buffer is kept for the terminating zero.
constexpr size_t kMaxTextLength = kSentenceBufferSize - 1;
constexpr size_t kMaxTableLength = receiver::kSourceTableLimit;

enum State { kHunting = 0, kDollarSeen = 1, kHeader = 2, kBody = 3, kSourceTable = 4, kAfterCr = 5 };

bool BeginsWith(const char* buffer, size_t length, std::string_view prefix) {
  return length >= prefix.size() && std::memcmp(buffer, prefix.data(), prefix.size()) == 0;
}

}  // namespace

int ReceiverState::ReadSentence(int32_t* type, receiver::SentenceBuffer& sentence, size_t* length) {
  if (sentence.size() < kSentenceBufferSize) sentence.resize(kSentenceBufferSize);
  char* buffer = sentence.data();
  State state = kHunting;
  size_t position = 0;
  size_t headerLength = kHeaderLengthNmea;
  bool banner = false;
  bool bannerRecognised = false;
  int bannerCountdown = 0;
  int bannerLines = 0;
  bool sourceTable = false;
  char line[kSourceTableLineMax + 1];
  size_t lineLength = 0;
  // Source table: where its current line starts, and whether the bound was reached
  // (then only whole lines up to the bound are kept and the rest is read past).
  bool tableSeen = false;
  size_t tableLineStart = 0;
  bool tableFull = false;

  auto finish = [&](size_t end) {
    buffer[end] = '\0';
    if (length != nullptr) *length = end;
    return 1;
  };
  auto drop = [&] {
    position = 0;
    state = kHunting;
    tableSeen = false;
  };
  // The table text is kept up to the bound; the buffer grows in steps as it arrives.
  auto roomForTableByte = [&] {
    if (position < sentence.size() - 1) return true;
    if (sentence.size() > kMaxTableLength) return false;
    sentence.resize(std::min(sentence.size() * 2, kMaxTableLength + 1));
    buffer = sentence.data();
    return true;
  };
  auto tableText = [&] { return tableFull ? tableLineStart : position; };

  if (dollarPending_) {
    dollarPending_ = false;
    buffer[0] = '$';
    position = 1;
    state = kDollarSeen;
  }

  while (!StopRequested()) {
    uint32_t got = 0;
    if (!port_->Read(buffer + position, 1, &got, kByteTimeoutMs)) return 0;
    if (got == 0) {
      // A source table that never shows its end line is delivered after a second of silence.
      if (state == kSourceTable && BeginsWith(buffer, position, kSourceTableReply))
        return finish(tableText());
      continue;
    }
    const char c = buffer[position];
    if (judging_.load(std::memory_order_relaxed) && rateJudge_.OnByte(static_cast<uint8_t>(c))) {
      judging_.store(false, std::memory_order_relaxed);
      wrongRate_.store(true, std::memory_order_release);
      return 0;
    }
    if (state == kSourceTable) {
      // Table text may hold "$" in its free-text fields; only a line that begins with one
      // is the receiver's next sentence, which ends a table that never showed its end.
      if (c == '$' && lineLength == 0 && (tableFull || position == tableLineStart)) {
        dollarPending_ = true;
        return finish(tableText());
      }
    } else if (state != kHunting && c == '$') {
      buffer[0] = '$';
      position = 1;
      state = kDollarSeen;
      tableSeen = false;
      continue;
    }
    switch (state) {
      case kHunting:
        if (c == '$') {
          buffer[0] = '$';
          position = 1;
          state = kDollarSeen;
          banner = bannerRecognised = false;
        } else if (!banner && c == 'R') {
          banner = true;
          bannerRecognised = false;
          bannerCountdown = kBannerCountdown;
          position = 1;
        } else if (banner && !bannerRecognised) {
          ++position;
          if (--bannerCountdown == 0) {
            if (BeginsWith(buffer, position, kBannerStart)) {
              bannerRecognised = true;
              *type = receiver::kSentenceBanner;
              bannerLines = kBannerLines;
            } else {
              banner = false;
              position = 0;
            }
          }
        } else if (banner) {
          ++position;
          if (c == '\n' && --bannerLines == 0) return finish(position);
        }
        // Any other byte is noise between sentences: dropped, position stays 0.
        break;
      case kDollarSeen:
        if (c == 'P' || c == 'G') {
          headerLength = c == 'P' ? kHeaderLengthQvr : kHeaderLengthNmea;
          SignalSentenceStart();
          ++position;
          state = kHeader;
        } else {
          drop();
        }
        break;
      case kHeader:
        ++position;
        if (position == headerLength) {
          *type = receiver::SentenceTypeOfHeader(std::string_view(buffer, headerLength));
          sourceTable = *type == receiver::kSentenceNtr;
          state = kBody;
        }
        break;
      case kBody:
        ++position;
        if (c == '\r') {
          if (sourceTable && *type == receiver::kSentenceNtr &&
              BeginsWith(buffer, position, kSourceTableReply)) {
            state = kSourceTable;
            tableSeen = true;
            lineLength = 0;
            tableLineStart = position;
            tableFull = false;
          } else {
            state = kAfterCr;
          }
        }
        break;
      case kSourceTable:
        sourceTableBytes_.fetch_add(1, std::memory_order_relaxed);
        if (!tableFull) ++position;
        if (c != '\r' && c != '\n' && lineLength < kSourceTableLineMax) line[lineLength++] = c;
        if (lineLength == kSourceTableEnd.size() &&
            std::memcmp(line, kSourceTableEnd.data(), lineLength) == 0) {
          // Past the bound the end line is not kept: the text ends with its last whole line.
          if (tableFull) return finish(tableLineStart);
          sourceTable = false;
          lineLength = 0;
          state = kBody;
        } else if (c == '\n') {
          lineLength = 0;
          if (!tableFull) tableLineStart = position;
        }
        break;
      case kAfterCr:
        if (c == '\n') return finish(position + 1);
        drop();
        break;
    }
    if (tableSeen) {
      // A source table has its own, larger bound; the end line's CR LF still needs room.
      if (!tableFull && !roomForTableByte()) {
        if (state != kSourceTable) return finish(position);
        tableFull = true;
      }
      continue;
    }
    // Text longer than the buffer is dropped and hunting starts again.
    if (position >= kMaxTextLength) {
      drop();
      banner = bannerRecognised = false;
    }
  }
  return 0;
}
