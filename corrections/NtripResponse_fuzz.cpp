// Any bytes as a caster's answer: the head parser and the chunked decoder give the same
// results fed whole and byte by byte, never hold more than their bounds, and the body
// starts where the head ended; a hang-up after the bytes never makes a head data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "corrections/NtripResponse.h"

using corrections::ChunkedDecoder;
using corrections::ResponseHeadParser;
using corrections::ResponseKind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResponseHeadParser whole, drip;
  std::string_view rest = bytes;
  const ResponseKind kind = whole.Feed(&rest);
  ResponseKind dripKind = ResponseKind::kIncomplete;
  size_t used = 0;
  for (; used < bytes.size() && dripKind == ResponseKind::kIncomplete; ++used) {
    std::string_view one = bytes.substr(used, 1);
    dripKind = drip.Feed(&one);
    if (!one.empty()) break;  // the head ended before this byte: it is the body's first
  }
  if (kind != dripKind) abort();
  if (kind != ResponseKind::kIncomplete && bytes.size() - rest.size() > ResponseHeadParser::kMaxHead + 1)
    abort();
  if (whole.Head().reason.size() > 80) abort();
  if (kind == ResponseKind::kIncomplete && !rest.empty()) abort();
  // A hang-up ends a refusal, never data, and leaves a decided head as it was.
  const ResponseKind ended = whole.End();
  if (kind != ResponseKind::kIncomplete && ended != kind) abort();
  if (kind == ResponseKind::kIncomplete && (ended == ResponseKind::kData || ended != drip.End())) abort();

  ChunkedDecoder a, b;
  std::string outA, outB;
  const auto statusA = a.Feed(rest, &outA);
  auto statusB = ChunkedDecoder::Status::kMore;
  for (size_t i = 0; i < rest.size() && statusB == ChunkedDecoder::Status::kMore; ++i)
    statusB = b.Feed(rest.substr(i, 1), &outB);
  if (statusA != statusB || outA != outB || outA.size() > rest.size()) abort();
  return 0;
}
