#pragma once
// SentenceFramer: turns the receiver line's bytes into whole texts, without any I/O.
// Bytes go in one at a time (Feed); when one completes a text, Text() and Type() hold
// it until the next Feed. The framer keeps its state between calls, so a text may
// arrive in any number of pieces, like a lexer's input.
//
// Texts it recognises: NMEA 0183 sentences and the board's "$P" replies (their CR LF
// kept), and, where the board's texts are on, the multi-line NTRIP source table after
// "$PQVRR,NTR,TBL" and the headerless version banner "RECEIVER VERSION". Anything else
// is dropped and counted; no text grows past its bound, so memory stays bounded.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "receiver/SentenceTypes.h"

namespace receiver {

// What the framer accepts. The board's settings frame exactly what the board sends; a
// plain NMEA receiver speaks only printable sentences of a few hundred bytes at most.
struct FramerSettings {
  size_t maxTextLength;  // a text that reaches this length without its end is dropped
  bool boardTexts;       // the source table and the version banner
  bool anyTalker;        // "$" then any upper-case letter starts a sentence (else "$G", "$P")
  bool printableOnly;    // a byte outside printable ASCII (CR and LF aside) drops the sentence
};

// The board's line: texts up to 32767 bytes, "$G" and "$P" only, binary bytes kept.
FramerSettings BoardFramerSettings();
// A plain NMEA 0183 receiver: every talker, printable text, 4 KiB at most.
FramerSettings NmeaFramerSettings();

// What the framer dropped, for logs and tests.
struct FramerCounts {
  uint64_t texts = 0;       // whole texts delivered
  uint64_t noiseBytes = 0;  // bytes between texts that start none
  uint64_t overLong = 0;    // texts dropped at their bound
  uint64_t broken = 0;      // cut by a new "$", a byte other than LF after CR, or a binary byte
  uint64_t starts = 0;      // sentence starts ("$" and its talker letter) seen
};

class SentenceFramer {
 public:
  explicit SentenceFramer(FramerSettings settings = BoardFramerSettings());

  // Feeds one byte. True when it completed a text (Text and Type hold it).
  bool Feed(char c);
  // The line was quiet for a read time-out. True when that delivers a source table
  // that never showed its end line.
  bool OnQuiet();
  // Forgets a partial text (the reader stopped or the line failed). A "$" that ended a
  // source table still starts the next text.
  void Reset();

  std::string_view Text() const { return std::string_view(buffer_.data(), length_); }
  int32_t Type() const { return type_; }
  // Bytes of source-table text framed so far: a command waiting for a long table sees
  // it grow while the table is still arriving.
  uint64_t SourceTableBytes() const { return sourceTableBytes_; }
  const FramerCounts& Counts() const { return counts_; }
  const FramerSettings& Settings() const { return settings_; }

 private:
  enum State : uint8_t { kHunting, kDollarSeen, kHeader, kBody, kSourceTable, kAfterCr };

  void StartNext();
  bool Deliver(size_t end);
  void Drop();
  void StartSentence();
  bool RoomForTableByte();
  size_t TableText() const { return tableFull_ ? tableLineStart_ : position_; }
  bool Begins(std::string_view prefix) const;

  FramerSettings settings_;
  std::vector<char> buffer_;
  size_t length_ = 0;  // of the delivered text
  int32_t type_ = kSentenceUnrecognised;
  bool delivered_ = false;

  State state_ = kHunting;
  size_t position_ = 0;
  size_t headerLength_ = 6;
  bool banner_ = false;
  bool bannerRecognised_ = false;
  int bannerCountdown_ = 0;
  int bannerLines_ = 0;
  bool sourceTable_ = false;
  char line_[1024] = {};
  size_t lineLength_ = 0;
  bool tableSeen_ = false;
  size_t tableLineStart_ = 0;
  bool tableFull_ = false;
  bool dollarPending_ = false;  // a "$" that ended a source table starts the next text
  uint64_t sourceTableBytes_ = 0;
  FramerCounts counts_;
};

}  // namespace receiver
