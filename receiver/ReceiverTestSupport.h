#pragma once
// Helpers for the receiver tests: sentences with their checksum, framing a byte stream
// with the real reader, and handing one sentence to the dispatcher as the reader would.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "receiver/ReceiverState.h"
#include "receiver/ReplayPort.h"

namespace receiver::fixtures {

// "$GPGGA,..." -> "$GPGGA,...*hh" CR LF.
inline std::string WithChecksum(std::string_view body) {
  unsigned sum = 0;
  for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return std::string(body) + tail;
}

struct Framed {
  int32_t type;
  std::string text;
  bool operator==(const Framed&) const = default;
};

// Every sentence the reader frames from `bytes`, in order.
inline std::vector<Framed> FrameAll(std::string bytes) {
  ReplayPort port(std::move(bytes));
  ReceiverState state(&port);
  auto buffer = std::make_unique<SentenceBuffer>();
  std::vector<Framed> framed;
  int32_t type = kSentenceUnrecognised;
  size_t length = 0;
  while (state.ReadSentence(&type, *buffer, &length))
    framed.push_back({type, std::string(buffer->data(), length)});
  return framed;
}

// The type the reader gives a sentence that starts with "$".
inline int32_t TypeOf(std::string_view text) {
  const size_t headerLength = text.size() > 1 && text[1] == 'P' ? 10 : 6;
  return SentenceTypeOfHeader(text.substr(0, headerLength));
}

// Dispatches one sentence as the reader thread would.
inline DecodeResult DispatchText(ReceiverState& state, std::string_view text) {
  return state.Dispatch(TypeOf(text), text);
}

// Frames and dispatches a whole stream into `state` (whose own port is not used).
inline void FeedAll(ReceiverState& state, std::string bytes) {
  for (const Framed& sentence : FrameAll(std::move(bytes))) state.Dispatch(sentence.type, sentence.text);
}

}  // namespace receiver::fixtures
