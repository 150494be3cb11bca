// Any bytes through the sentence reader and every decoder: no crash, no read or write
// outside a buffer or record field, and the published records stay within their bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "receiver/ReceiverState.h"
#include "receiver/ReplayPort.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRecords(const ReceiverState& state) {
  const receiver::SatelliteView view = state.published.satellites.Get();
  Check(view.count >= 0 && view.count <= static_cast<int32_t>(kMaxSatellites));
  Check(state.published.mountPoint.Get().Length() < receiver::kMountPointSize);
  Check(state.published.currentFile.Get().Length() < receiver::kCurrentFileSize);
  state.WithSourceTable([](std::string_view text) { Check(text.size() <= receiver::kSourceTableLimit); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The stream as the reader thread sees it.
  {
    receiver::ReplayPort port(bytes);
    ReceiverState state(&port);
    state.CreateEvents();
    auto buffer = std::make_unique<receiver::SentenceBuffer>();
    int32_t type = receiver::kSentenceUnrecognised;
    size_t length = 0;
    while (state.ReadSentence(&type, *buffer, &length)) {
      Check(length < buffer->size() && (*buffer)[length] == '\0');
      Check(length < receiver::kSentenceBufferSize ||
            (type == receiver::kSentenceNtr && length <= receiver::kSourceTableLimit));
      state.Dispatch(type, std::string_view(buffer->data(), length));
    }
    CheckRecords(state);
  }

  // The rest of the input straight into the decoder that its first byte selects, so
  // that every decoder sees texts the framing would not produce.
  if (size > 0) {
    receiver::ReplayPort port("");
    ReceiverState state(&port);
    state.Dispatch(data[0] % receiver::kSentenceTypeCount, std::string_view(bytes).substr(1));
    CheckRecords(state);
  }
  return 0;
}
