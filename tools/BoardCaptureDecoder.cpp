/*
 * Replays a capture through the receiver state and collects the result as JSON lines. Each pass of
 * the loop reads one framed sentence, dispatches it, and lets the returned result choose the
 * printer. Dispatching comes first because the printers read what it left in the state. Text
 * gathers in a buffer that is written out in blocks, and a failed write ends the loop.
 */
#include "tools/BoardCaptureDecoder.h"

#include <memory>
#include <string>

#include "receiver/ReceiverState.h"
#include "tools/JsonRecords.h"
#include "tools/ReplyJson.h"

namespace tools {
namespace {

constexpr size_t kFlushAt = 1 << 16;

// The sentences that build an epoch; they print only through the position and
// satellite records they publish.
bool BuildsEpoch(int32_t type) {
  switch (type) {
    case receiver::kSentenceGga:
    case receiver::kSentenceGll:
    case receiver::kSentenceGsa:
    case receiver::kSentenceGsv:
    case receiver::kSentenceGst:
    case receiver::kSentenceVtg:
    case receiver::kSentenceZda:
    case receiver::kSentenceVec:
      return true;
    default:
      return false;
  }
}

}  // namespace

DecodeCounts DecodeBoardCapture(receiver::ReplayPort& port, std::FILE* out) {
  DecodeCounts counts;
  ReceiverState state(&port);
  auto buffer = std::make_unique<receiver::SentenceBuffer>();
  int32_t type = receiver::kSentenceUnrecognised;
  size_t length = 0;
  std::string text;
  text.reserve(2 * kFlushAt);
  // An empty buffer is not written. The text is cleared even after a short write, so the last
  // flush does not send it again.
  auto flush = [&] {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size())
      counts.outputFailed = true;
    text.clear();
  };
  while (!counts.outputFailed && state.ReadSentence(&type, *buffer, &length)) {
    ++counts.sentences;
    const std::string_view sentence(buffer->data(), length);
    // A printer may append nothing, so growth decides whether a line is counted. The comparison
    // must come before flush, which empties the text.
    const size_t before = text.size();
    switch (state.Dispatch(type, sentence)) {
      case receiver::DecodeResult::kPositionPublished:
        AppendPositionJson(text, state.published.position.Get());
        break;
      case receiver::DecodeResult::kSatellitesPublished: {
        const receiver::SatelliteView view = state.published.satellites.Get();
        AppendSatellitesJson(text, view.satellites, view.count);
        break;
      }
      case receiver::DecodeResult::kDecoded:
        // Replies, and the periodic records (OBI, A2D, WTI) outside the epoch.
        if (!BuildsEpoch(type)) AppendReplyJson(text, state, type, sentence);
        break;
      case receiver::DecodeResult::kRejected:
        ++counts.rejected;
        break;
      case receiver::DecodeResult::kIgnored:
        break;
    }
    if (text.size() != before) ++counts.lines;
    if (text.size() >= kFlushAt) flush();
  }
  flush();
  // fwrite may only have filled the stdio buffer; a failure to pass those bytes on shows up here.
  if (std::fflush(out) != 0) counts.outputFailed = true;
  return counts;
}

}  // namespace tools
