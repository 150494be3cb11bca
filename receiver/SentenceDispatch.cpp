// The board's dispatch table: the decoder of each sentence type and the event it signals.
#include <array>

#include "receiver/Decoders.h"

namespace receiver {
namespace {

using Signal = BoardSignal;
using DispatchEntry = BoardDispatchEntry;

struct TypedEntry {
  SentenceType type;
  DispatchEntry entry;
};

// Periodic output never wakes a waiting command; every reply but REC does, whether or
// not its checksum passed (the command then finds its flag missing).
constexpr TypedEntry kDispatchTable[] = {
    {kSentenceGga, {DecodeGga, Signal::kNothing}},
    {kSentenceGll, {DecodeGll, Signal::kNothing}},
    {kSentenceGsa, {DecodeGsa, Signal::kNothing}},
    {kSentenceGsv, {DecodeGsv, Signal::kNothing}},
    {kSentenceGst, {DecodeGst, Signal::kNothing}},
    {kSentenceVtg, {DecodeVtg, Signal::kNothing}},
    {kSentenceZda, {DecodeZda, Signal::kNothing}},
    {kSentenceVec, {DecodeVec, Signal::kEpoch}},
    {kSentenceObi, {DecodeObi, Signal::kNothing}},
    {kSentenceA2d, {DecodeA2d, Signal::kNothing}},
    {kSentenceWti, {DecodeWti, Signal::kNothing}},
    {kSentenceRec, {DecodeRec, Signal::kNothing}},
    {kSentenceAck, {DecodeAck, Signal::kReply}},
    {kSentenceNak, {DecodeNak, Signal::kReply}},
    {kSentenceNtr, {DecodeNtr, Signal::kReply}},
    {kSentenceMdm, {DecodeMdm, Signal::kReply}},
    {kSentenceDip, {DecodeDip, Signal::kReply}},
    {kSentenceCpd, {DecodeCpd, Signal::kReply}},
    {kSentenceRdp, {DecodeRdp, Signal::kReply}},
    {kSentencePrt, {DecodePrt, Signal::kReply}},
    {kSentenceBth, {DecodeBth, Signal::kReply}},
    {kSentenceNmo, {DecodeNmo, Signal::kReply}},
    {kSentenceSba, {DecodeSba, Signal::kReply}},
    {kSentenceGlo, {DecodeGlo, Signal::kReply}},
    {kSentenceGnsCfg, {DecodeGnsCfg, Signal::kReply}},
    {kSentencePem, {DecodePem, Signal::kReply}},
    {kSentenceAnh, {DecodeAnh, Signal::kReply}},
    {kSentenceAnr, {DecodeAnr, Signal::kReply}},
    {kSentenceAnpOwn, {DecodeAnpOwn, Signal::kReply}},
    {kSentenceBas, {DecodeBas, Signal::kReply}},
    {kSentenceSti, {DecodeSti, Signal::kReply}},
    {kSentenceDri, {DecodeDri, Signal::kReply}},
    {kSentenceAtl, {DecodeAtl, Signal::kReply}},
    {kSentenceMem, {DecodeMem, Signal::kReply}},
    {kSentenceFilCur, {DecodeFilCur, Signal::kReply}},
    {kSentenceNpt, {DecodeNpt, Signal::kReply}},
    {kSentenceBanner, {DecodeVersionBanner, Signal::kReply}},
};

// The table above, indexed by type.
constexpr std::array<DispatchEntry, kSentenceTypeCount> BuildIndex() {
  std::array<DispatchEntry, kSentenceTypeCount> index{};
  for (const TypedEntry& typed : kDispatchTable) index[typed.type] = typed.entry;
  return index;
}
constexpr std::array<DispatchEntry, kSentenceTypeCount> kDispatchIndex = BuildIndex();

}  // namespace

BoardDispatchEntry BoardDispatchEntryOf(int32_t type) {
  if (type < 0 || type >= kSentenceTypeCount) return {};
  return kDispatchIndex[type];
}

}  // namespace receiver
