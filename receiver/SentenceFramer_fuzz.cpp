// Any bytes through the framer (with the board's settings and a plain NMEA receiver's)
// and every decoder, the board's and the plain NMEA receiver's with its epoch builder: no crash, no read or
// write outside a buffer or record field, every text within its bound, the same texts however the bytes are
// cut, and the published records within their bounds. The pure parsers on their own: every board parser
// over the same text, and the NMEA parser's lenient reading (the board's) taking every sentence that its
// strict reading takes, as the same kind of sentence.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "receiver/Decoders.h"
#include "receiver/NmeaEpoch.h"
#include "receiver/NmeaParse.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReplayPort.h"
#include "receiver/SentenceFramer.h"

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

// Frames the bytes, with a quiet line after each piece of `cut` bytes.
std::vector<std::string> Frame(const receiver::FramerSettings& settings, std::string_view bytes, size_t cut,
                               ReceiverState* dispatchTo) {
  receiver::SentenceFramer framer(settings);
  std::vector<std::string> texts;
  auto take = [&] {
    const std::string_view text = framer.Text();
    const bool table = framer.Type() == receiver::kSentenceNtr && settings.boardTexts;
    Check(text.size() <= (table ? receiver::kSourceTableLimit : settings.maxTextLength));
    texts.emplace_back(text);
    if (dispatchTo != nullptr) dispatchTo->Dispatch(framer.Type(), text);
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (framer.Feed(bytes[i])) take();
    if (cut != 0 && (i + 1) % cut == 0 && framer.OnQuiet()) take();
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The board's line, dispatched as the reader thread would; then the same bytes in
  // other pieces give the same texts (a quiet line can only end a source table).
  {
    receiver::ReplayPort port("");
    ReceiverState state(&port);
    state.CreateEvents();
    const auto whole = Frame(receiver::BoardFramerSettings(), bytes, 0, &state);
    CheckRecords(state);
    // A plain NMEA receiver's line: framed, parsed and applied to an epoch.
    const auto nmea = Frame(receiver::NmeaFramerSettings(), bytes, 0, nullptr);
    receiver::nmea::NmeaEpoch epoch;
    for (const std::string& text : nmea) {
      for (char c : text) Check(c == '\r' || c == '\n' || (c >= 0x20 && c <= 0x7E));
      receiver::nmea::Record record;
      if (receiver::nmea::ParseSentence(text, &record) == receiver::nmea::Rejection::kNone)
        epoch.Apply(record);
    }
    epoch.Flush();
    Check(epoch.Satellites().size() <= 1000);
    for (const auto& s : epoch.Satellites()) Check(s.signalCount >= 0 && s.signalCount <= 4);
    if (size > 0 && bytes.find("NTR") == std::string_view::npos) {
      Check(Frame(receiver::BoardFramerSettings(), bytes, 1 + data[0] % 64, nullptr) == whole);
    }
  }

  // The input as one sentence through the NMEA decoders, with a good checksum added,
  // so that the field decoders see texts that the checksum would otherwise stop.
  {
    std::string text = "$";
    text.append(bytes.substr(0, std::min<size_t>(size, 600)));
    unsigned sum = 0;
    for (size_t i = 1; i < text.size(); ++i) sum ^= static_cast<unsigned char>(text[i]);
    static const char kHex[] = "0123456789ABCDEF";
    text += '*';
    text += kHex[(sum >> 4) & 15];
    text += kHex[sum & 15];
    text += "\r\n";
    receiver::nmea::Record record;
    receiver::nmea::NmeaEpoch epoch;
    const bool strict = receiver::nmea::ParseSentence(text, &record) == receiver::nmea::Rejection::kNone;
    if (strict) epoch.Apply(record);
    epoch.Flush();
    receiver::nmea::Record lenient;
    const bool lenientTakes =
        receiver::nmea::ParseSentence(text, &lenient, receiver::nmea::FieldReading::kLenient) ==
        receiver::nmea::Rejection::kNone;
    if (strict)
      Check(lenientTakes && lenient.kind == record.kind && lenient.talker.Text() == record.talker.Text());
    if (lenientTakes) {
      if (const auto* gsv = std::get_if<receiver::nmea::GsvRecord>(&lenient.payload)) Check(gsv->count <= 4);
      if (const auto* gsa = std::get_if<receiver::nmea::GsaRecord>(&lenient.payload))
        Check(gsa->numberCount <= 16 && gsa->usedCount <= gsa->numberCount);
    }

    // Every board parser over the same text, with nothing but the record written, then
    // the record applied to a state of its own.
    for (int32_t type = 0; type < receiver::kSentenceTypeCount; ++type) {
      receiver::BoardRecord parsed;
      if (!receiver::ParseBoardSentence(type, text, &parsed)) {
        Check(std::holds_alternative<std::monostate>(parsed) ||
              receiver::BoardDispatchEntryOf(type).parse != nullptr);
        continue;
      }
      if (const auto* ntr = std::get_if<receiver::NtrReply>(&parsed))
        Check(ntr->sourceTable.size() <= text.size());
      receiver::ReplayPort port("");
      ReceiverState state(&port);
      receiver::ApplyBoardRecord(state, parsed);
      CheckRecords(state);
    }
  }

  // The rest of the input straight into the decoder that its first byte selects, so
  // that every decoder sees texts the framing would not produce.
  if (size > 0) {
    receiver::ReplayPort port("");
    ReceiverState state(&port);
    state.Dispatch(data[0] % receiver::kSentenceTypeCount, bytes.substr(1));
    CheckRecords(state);
  }
  return 0;
}
