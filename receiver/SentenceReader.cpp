// ReceiverState::ReadSentence: one byte-level state machine that frames NMEA sentences,
// QVR replies, the multi-line NTRIP source table and the headerless version banner.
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

enum State { kHunting = 0, kDollarSeen = 1, kHeader = 2, kBody = 3, kSourceTable = 4, kAfterCr = 5 };

bool BeginsWith(const char* buffer, size_t length, std::string_view prefix) {
  return length >= prefix.size() && std::memcmp(buffer, prefix.data(), prefix.size()) == 0;
}

}  // namespace

int ReceiverState::ReadSentence(int32_t* type, receiver::SentenceBuffer& sentence, size_t* length) {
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

  auto finish = [&](size_t end) {
    buffer[end] = '\0';
    if (length != nullptr) *length = end;
    return 1;
  };
  auto drop = [&] {
    position = 0;
    state = kHunting;
  };

  while (!StopRequested()) {
    uint32_t got = 0;
    if (!port_->Read(buffer + position, 1, &got, kByteTimeoutMs)) return 0;
    if (got == 0) {
      // A source table that never shows its end line is delivered after a second of silence.
      if (state == kSourceTable && BeginsWith(buffer, position, kSourceTableReply)) return finish(position);
      continue;
    }
    const char c = buffer[position];
    if (state != kHunting && c == '$') {
      buffer[0] = '$';
      position = 1;
      state = kDollarSeen;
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
            lineLength = 0;
          } else {
            state = kAfterCr;
          }
        }
        break;
      case kSourceTable:
        ++position;
        if (c != '\r' && c != '\n' && lineLength < kSourceTableLineMax) line[lineLength++] = c;
        if (lineLength == kSourceTableEnd.size() &&
            std::memcmp(line, kSourceTableEnd.data(), lineLength) == 0) {
          sourceTable = false;
          lineLength = 0;
          state = kBody;
        } else if (c == '\n') {
          lineLength = 0;
        }
        break;
      case kAfterCr:
        if (c == '\n') return finish(position + 1);
        drop();
        break;
    }
    // Text longer than the buffer is dropped and hunting starts again.
    if (position >= kMaxTextLength) {
      drop();
      banner = bannerRecognised = false;
    }
  }
  return 0;
}
