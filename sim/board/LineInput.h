#pragma once
// What the program writes into the board's port: command lines, and between them whole
// RTCM 3 frames (corrections from the computer). A 0xD3 at the start of a line begins
// a frame; its header gives its length, and the frame goes to the firmware's
// corrections while the lines go on to the line assembler.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim::board {

class LineInput {
 public:
  template <typename OnLineBytes, typename OnFrame>
  void Feed(std::string_view bytes, OnLineBytes&& onLineBytes, OnFrame&& onFrame) {
    std::string lineBytes;
    for (const char c : bytes) {
      if (!frame_.empty()) {
        frame_ += c;
        if (frame_.size() == 3)
          need_ = 6 + ((static_cast<uint8_t>(frame_[1]) & 0x03) << 8 | static_cast<uint8_t>(frame_[2]));
        if (frame_.size() == need_) {
          onFrame(std::string_view(frame_));
          frame_.clear();
          need_ = 0;
        }
        continue;
      }
      if (atLineStart_ && static_cast<uint8_t>(c) == 0xD3) {
        frame_ = c;
        continue;
      }
      lineBytes += c;
      atLineStart_ = c == '\n';
    }
    if (!lineBytes.empty()) onLineBytes(std::string_view(lineBytes));
  }
  // Framing errors: a frame or line begun before is lost.
  void Reset() {
    frame_.clear();
    need_ = 0;
    atLineStart_ = true;
  }

 private:
  std::string frame_;
  size_t need_ = 0;
  bool atLineStart_ = true;
};

}  // namespace sim::board
