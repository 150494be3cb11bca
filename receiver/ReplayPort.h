#pragma once
// A SerialPort that plays recorded bytes back to a reader: from memory (tests, fuzzing,
// benchmarks) or from a file descriptor (a capture file, standard input). It is open from
// construction. After the last byte it reports `silentReadsAtEnd` read time-outs, as a
// quiet line would, so that a reader delivers what waits for a second of silence (an
// unterminated source table); then every read fails, which ends the reader.
// What a receiver would be sent goes into Written().
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/SerialPort.h"

namespace receiver {

class ReplayPort : public SerialPort {
 public:
  // Plays `bytes`.
  explicit ReplayPort(std::string bytes, unsigned silentReadsAtEnd = 1);
  // Plays what can be read from fd (closed by the destructor when ownsFd).
  ReplayPort(int fd, bool ownsFd, unsigned silentReadsAtEnd = 1);
  ~ReplayPort() override;

  // Leading lines that begin with "#" (a capture's comment header) are not played.
  void SkipLeadingCommentLines() { skipComments_ = true; }
  // A LF without a CR before it is played as CR LF: capture files often keep lines with
  // LF alone, while the receiver line ends every sentence with CR LF. Only for text.
  void RestoreCrBeforeLf() { restoreCr_ = true; }

  void Open(const std::wstring&) override {}
  bool IsOpen() const override { return open_; }
  int Close() override;
  int SetBaudRate(uint32_t) override { return 1; }
  int Write(const void* bytes, uint32_t count, uint32_t* written) override;
  int Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs) override;
  // Read already hands out whatever is there.
  int ReadSome(void* buffer, uint32_t max, uint32_t* read, uint32_t timeoutMs) override {
    return Read(buffer, max, read, timeoutMs);
  }
  void Purge() override {}

  const std::string& Written() const { return written_; }
  // The read of the descriptor failed (not end of input); ErrorText says why.
  bool InputFailed() const { return inputFailed_; }
  const std::string& ErrorText() const { return errorText_; }
  uint64_t BytesPlayed() const { return played_; }

 private:
  bool ReadInput(std::string* chunk);  // false at end of input or on a read error
  bool Refill();

  std::string pending_;  // the bytes given at construction, until the first read
  std::string data_;     // bytes not yet played are data_[position_..]
  size_t position_ = 0;
  int inputFd_ = -1;
  bool ownsFd_ = false;
  bool open_ = true;
  bool skipComments_ = false;
  bool atLineStart_ = true;
  bool inComment_ = false;
  bool restoreCr_ = false;
  char previous_ = '\0';
  unsigned silentReadsLeft_;
  bool inputFailed_ = false;
  std::string errorText_;
  std::string written_;
  uint64_t played_ = 0;
};

}  // namespace receiver
