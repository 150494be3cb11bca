// The board's dispatch table: the parser of each sentence type and the event it
// signals; the apply step chosen by the parsed record's type.
#include <array>
#include <type_traits>
#include <variant>

#include "receiver/Decoders.h"

namespace receiver {
namespace {

using Signal = BoardSignal;
using DispatchEntry = BoardDispatchEntry;

// Pairs an entry with its type so that the table can be listed in any order; BuildIndex puts each
// entry in its slot.
struct TypedEntry {
  SentenceType type;
  DispatchEntry entry;
};

// Periodic output never wakes a waiting command; every reply but REC does, whether or
// not its checksum passed (the command then finds its flag missing).
constexpr TypedEntry kDispatchTable[] = {
    {kSentenceGga, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceGll, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceGsa, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceGsv, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceGst, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceVtg, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceZda, {ParseBoardNmea, Signal::kNothing}},
    {kSentenceVec, {ParseVec, Signal::kEpoch}},
    {kSentenceObi, {ParseObi, Signal::kNothing}},
    {kSentenceA2d, {ParseA2d, Signal::kNothing}},
    {kSentenceWti, {ParseWti, Signal::kNothing}},
    {kSentenceRec, {ParseRec, Signal::kNothing}},
    {kSentenceAck, {ParseAck, Signal::kReply}},
    {kSentenceNak, {ParseNak, Signal::kReply}},
    {kSentenceNtr, {ParseNtr, Signal::kReply}},
    {kSentenceMdm, {ParseMdm, Signal::kReply}},
    {kSentenceDip, {ParseDip, Signal::kReply}},
    {kSentenceCpd, {ParseCpd, Signal::kReply}},
    {kSentenceRdp, {ParseRdp, Signal::kReply}},
    {kSentencePrt, {ParsePrt, Signal::kReply}},
    {kSentenceBth, {ParseBth, Signal::kReply}},
    {kSentenceNmo, {ParseNmo, Signal::kReply}},
    {kSentenceSba, {ParseSba, Signal::kReply}},
    {kSentenceGlo, {ParseGlo, Signal::kReply}},
    {kSentenceGnsCfg, {ParseGnsCfg, Signal::kReply}},
    {kSentencePem, {ParsePem, Signal::kReply}},
    {kSentenceAnh, {ParseAnh, Signal::kReply}},
    {kSentenceAnr, {ParseAnr, Signal::kReply}},
    // This reply's flag goes down even when its checksum fails.
    {kSentenceAnpOwn, {ParseAnpOwn, Signal::kReply, ReplyFlag::kOwnAntenna}},
    {kSentenceBas, {ParseBas, Signal::kReply}},
    {kSentenceSti, {ParseSti, Signal::kReply}},
    {kSentenceDri, {ParseDri, Signal::kReply}},
    {kSentenceAtl, {ParseAtl, Signal::kReply}},
    {kSentenceMem, {ParseMem, Signal::kReply}},
    {kSentenceFilCur, {ParseFilCur, Signal::kReply}},
    {kSentenceNpt, {ParseNpt, Signal::kReply}},
    {kSentenceBanner, {ParseVersionBanner, Signal::kReply}},
};

// The table above, indexed by type.
constexpr std::array<DispatchEntry, kSentenceTypeCount> BuildIndex() {
  // Value-initialised, so a type that the table does not list keeps a null parser, which the
  // functions below test for.
  std::array<DispatchEntry, kSentenceTypeCount> index{};
  // A type listed twice would keep its later entry. Since kDispatchIndex is constexpr, a type
  // beyond the array would stop the build.
  for (const TypedEntry& typed : kDispatchTable) index[typed.type] = typed.entry;
  return index;
}
constexpr std::array<DispatchEntry, kSentenceTypeCount> kDispatchIndex = BuildIndex();

}  // namespace

// Accepts any integer: one outside the index gets an empty entry, the same answer as a type
// without a parser.
BoardDispatchEntry BoardDispatchEntryOf(int32_t type) {
  if (type < 0 || type >= kSentenceTypeCount) return {};
  return kDispatchIndex[type];
}

// The record is cleared first, so with no parser for the type the caller gets false and an empty
// record, not the contents of an earlier sentence.
bool ParseBoardSentence(int32_t type, std::string_view text, BoardRecord* out) {
  *out = std::monostate{};
  const BoardParser parse = BoardDispatchEntryOf(type).parse;
  return parse != nullptr && parse(text, out);
}

// The lambda is compiled once for each alternative of BoardRecord, and overload resolution picks
// the matching Apply. An alternative added without a usable Apply therefore fails to compile.
DecodeResult ApplyBoardRecord(ReceiverState& state, const BoardRecord& record) {
  return std::visit(
      [&state](const auto& parsed) {
        // This has to be decided at compile time: the discarded branch is not instantiated, so no
        // Apply for the empty record is needed.
        if constexpr (std::is_same_v<std::decay_t<decltype(parsed)>, std::monostate>) {
          return DecodeResult::kIgnored;
        } else {
          return Apply(state, parsed);
        }
      },
      record);
}

// Parsing gets no access to the state; only the apply step receives it, so a sentence whose parser
// returns false changes nothing in it.
DecodeResult DecodeSentence(ReceiverState& state, int32_t type, std::string_view text) {
  BoardRecord record;
  // False from ParseBoardSentence has two causes, and the second lookup tells them apart: no
  // parser for the type means ignored, a parser that refused the text means rejected. A parser
  // that succeeds but leaves the record empty also ends as ignored, through ApplyBoardRecord.
  if (!ParseBoardSentence(type, text, &record))
    return BoardDispatchEntryOf(type).parse == nullptr ? DecodeResult::kIgnored : DecodeResult::kRejected;
  return ApplyBoardRecord(state, record);
}

}  // namespace receiver
