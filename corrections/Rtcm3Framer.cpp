/*
 * Turns a byte stream into CRC-checked frames. Next draws one byte at a time, held rescan bytes
 * before new input, and gives it to Take, which collects bytes in frame_ until the length from the
 * header is reached. A false start goes to Resynchronise, which queues everything after the false
 * preamble to be read again.
 */
#include "corrections/Rtcm3Framer.h"

#include "corrections/Crc24q.h"

namespace corrections {

int Rtcm3Frame::MessageNumber() const {
  std::string_view p = Payload();
  if (p.size() < 2) return 0;
  // Bytes 0x3E 0xD0 give 0x3E0 | 0xD = 0x3ED, message 1005.
  return (static_cast<uint8_t>(p[0]) << 4) | (static_cast<uint8_t>(p[1]) >> 4);
}

std::optional<Rtcm3Frame> Rtcm3Framer::Next(std::string_view* input) {
  while (true) {
    char byte;
    if (rescanPos_ < rescan_.size()) {
      byte = rescan_[rescanPos_++];
      if (rescanPos_ == rescan_.size()) {
        rescan_.clear();
        rescanPos_ = 0;
      }
    } else if (!input->empty()) {
      byte = input->front();
      input->remove_prefix(1);
      // Counted only for new input, so a rescanned byte is not counted twice.
      ++counts_.bytesIn;
    } else {
      return std::nullopt;
    }
    if (Take(byte)) {
      ++counts_.frames;
      Rtcm3Frame frame(std::move(frame_));
      // A moved-from string has an unspecified value, and Take looks for a preamble only while
      // frame_ is empty.
      frame_.clear();
      expected_ = 0;
      return frame;
    }
  }
}

bool Rtcm3Framer::Take(char byte) {
  if (frame_.empty()) {
    if (static_cast<uint8_t>(byte) != kRtcm3Preamble) {
      ++counts_.skippedBytes;
      return false;
    }
    frame_.reserve(kRtcm3MaxFrame);
  }
  frame_ += byte;
  if (frame_.size() == 2 && (static_cast<uint8_t>(byte) & 0xFC) != 0) {
    Resynchronise();  // reserved bits set: that 0xD3 was no preamble
    return false;
  }
  if (frame_.size() == kRtcm3HeaderSize) {
    size_t length = ((static_cast<uint8_t>(frame_[1]) & 0x03) << 8) | static_cast<uint8_t>(frame_[2]);
    expected_ = kRtcm3HeaderSize + length + kRtcm3CrcSize;
  }
  // expected_ stays 0 until the third byte is in, so a shorter frame_ is never compared with a
  // length.
  if (expected_ == 0 || frame_.size() < expected_) return false;
  std::string_view whole(frame_);
  uint32_t sent = (static_cast<uint32_t>(static_cast<uint8_t>(whole[expected_ - 3])) << 16) |
                  (static_cast<uint32_t>(static_cast<uint8_t>(whole[expected_ - 2])) << 8) |
                  static_cast<uint8_t>(whole[expected_ - 1]);
  if (Crc24q(whole.substr(0, expected_ - kRtcm3CrcSize)) == sent) return true;
  ++counts_.badCrc;
  Resynchronise();
  return false;
}

void Rtcm3Framer::Resynchronise() {
  ++counts_.skippedBytes;  // the false preamble
  std::string again = frame_.substr(1);
  // The unread rescan bytes arrived after those in frame_, so they must follow them to keep stream
  // order.
  again.append(rescan_, rescanPos_, std::string::npos);
  rescan_ = std::move(again);
  rescanPos_ = 0;
  frame_.clear();
  expected_ = 0;
}

std::vector<Rtcm3Frame> Rtcm3Framer::Feed(std::string_view bytes) {
  std::vector<Rtcm3Frame> frames;
  while (auto frame = Next(&bytes)) frames.push_back(std::move(*frame));
  return frames;
}

void Rtcm3Framer::Reset() {
  // Must come before the clearing below, which makes Pending 0.
  counts_.skippedBytes += Pending();
  frame_.clear();
  rescan_.clear();
  rescanPos_ = 0;
  expected_ = 0;
}

}  // namespace corrections
