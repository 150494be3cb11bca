#pragma once
// The board's decoders in two steps: a parse of the sentence into a record that touches
// no shared state (BoardParse.h), then the apply step here, which writes the record into
// ReceiverState: the working records (reader thread only) and the published ones, each
// under its own lock, and the reply flags. Dispatch (ReceiverState::Dispatch) parses by
// the table of SentenceDispatch.cpp, applies, and signals what the table says.
#include <string_view>

#include "receiver/BoardParse.h"
#include "receiver/ReceiverState.h"

namespace receiver {

// What a dispatched sentence signals after it was applied. Periodic output never wakes
// a waiting command; every reply but REC does, whether or not its checksum passed.
enum class BoardSignal : uint8_t { kNothing, kReply, kEpoch };
struct BoardDispatchEntry {
  BoardParser parse = nullptr;  // nullptr: the sentence is ignored
  BoardSignal signal = BoardSignal::kNothing;
  // A reply flag that goes down even when the checksum fails (kCount: none).
  ReplyFlag lowerWhenRejected = ReplyFlag::kCount;
};
// The entry of a sentence type (SentenceDispatch.cpp); an empty one for no parser.
BoardDispatchEntry BoardDispatchEntryOf(int32_t type);

// Writes a parsed record into the state (std::monostate: kIgnored).
DecodeResult ApplyBoardRecord(ReceiverState& state, const BoardRecord& record);

// Parse and apply in one, without the dispatch's signals (tools and tests).
DecodeResult DecodeSentence(ReceiverState& state, int32_t type, std::string_view text);

// The apply step of each record (NmeaDecoders.cpp, PeriodicDecoders.cpp,
// ReplyDecoders.cpp, LinkReplyDecoders.cpp).
DecodeResult Apply(ReceiverState& state, const BoardNmeaSentence& sentence);
DecodeResult Apply(ReceiverState& state, const VecSentence& vec);
DecodeResult Apply(ReceiverState& state, const ObiSentence& obi);
DecodeResult Apply(ReceiverState& state, const A2dSentence& a2d);
DecodeResult Apply(ReceiverState& state, const WtiSentence& wti);
DecodeResult Apply(ReceiverState& state, const AckReply& ack);
DecodeResult Apply(ReceiverState& state, const RecReply& rec);
DecodeResult Apply(ReceiverState& state, const CpdReply& cpd);
DecodeResult Apply(ReceiverState& state, const NmoReply& nmo);
DecodeResult Apply(ReceiverState& state, const NtrReply& ntr);
DecodeResult Apply(ReceiverState& state, const MdmReply& mdm);
DecodeResult Apply(ReceiverState& state, const DipReply& dip);
DecodeResult Apply(ReceiverState& state, const RdpReply& rdp);

// The published record each one-value reply goes to.
template <ReplyFlag Flag>
struct PublishedOf;
#define OMBREL_PUBLISHED_OF(flag, member)                     \
  template <>                                                 \
  struct PublishedOf<ReplyFlag::flag> {                       \
    static constexpr auto record = &PublishedRecords::member; \
  };
OMBREL_PUBLISHED_OF(kCurrentPort, currentPort)
OMBREL_PUBLISHED_OF(kBluetooth, bluetooth)
OMBREL_PUBLISHED_OF(kSbas, sbas)
OMBREL_PUBLISHED_OF(kGlonass, glonass)
OMBREL_PUBLISHED_OF(kGnssConfig, gnssConfig)
OMBREL_PUBLISHED_OF(kElevationMask, elevationMask)
OMBREL_PUBLISHED_OF(kAntennaHeight, antennaHeight)
OMBREL_PUBLISHED_OF(kAntennaReduction, antennaReduction)
OMBREL_PUBLISHED_OF(kOwnAntenna, ownAntenna)
OMBREL_PUBLISHED_OF(kBaseFormats, baseFormats)
OMBREL_PUBLISHED_OF(kStationId, stationId)
OMBREL_PUBLISHED_OF(kRawDataInterval, rawDataInterval)
OMBREL_PUBLISHED_OF(kDebugRecording, debugRecording)
OMBREL_PUBLISHED_OF(kRawDataStorage, rawDataStorage)
OMBREL_PUBLISHED_OF(kCurrentFile, currentFile)
OMBREL_PUBLISHED_OF(kNpt, npt)
OMBREL_PUBLISHED_OF(kVersion, version)
#undef OMBREL_PUBLISHED_OF

// A one-value reply: its flag goes down, the value is published, the flag goes up.
template <ReplyFlag Flag, class Value>
DecodeResult Apply(ReceiverState& state, const ValueReply<Flag, Value>& reply) {
  state.SetReplyFlag(Flag, false);
  (state.published.*PublishedOf<Flag>::record).Set(reply.value);
  state.SetReplyFlag(Flag, true);
  return DecodeResult::kDecoded;
}

}  // namespace receiver
