// Decoders of the receiver's periodic proprietary sentences: VEC (the end of every
// epoch), OBI, A2D and WTI.
#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/FieldCursor.h"
#include "receiver/ReceiverCodes.h"

namespace receiver {
namespace {

// The VEC solution code and the fix mode it stands for.
struct VecModeEntry {
  int32_t code;
  int32_t fixMode;
};
constexpr VecModeEntry kVecModes[] = {
    {1, kFixDifferential},
    {2, kFixRtkFloat},
    {3, kFixRtkFixed},
    {9, kFixSbas},
};
constexpr int32_t kVecModeAutonomousOrNone = 0;

int32_t FixModeOfVecCode(int32_t code, int32_t fixModeFromGga) {
  // Code 0 leaves the choice to the fix mode already in hand: 2 (SBAS) is reduced to 1
  // (autonomous), while 0 stays 0.
  if (code == kVecModeAutonomousOrNone) return fixModeFromGga != kFixNone ? kFixAutonomous : kFixNone;
  for (const VecModeEntry& entry : kVecModes)
    if (entry.code == code) return entry.fixMode;
  // A code outside the table, such as 4, reports autonomous even when fixModeFromGga is kFixNone.
  return kFixAutonomous;
}

}  // namespace

// Completes the working position that earlier sentences of the epoch filled, then publishes it
// whole. For "VEC,1,5,1.0,10.5,-2.25,3.0" the code is 1, the 5 and 1.0 are passed over, and the
// vector becomes (10.5, -2.25, 3.0).
DecodeResult DecodeVec(ReceiverState& state, std::string_view text) {
  // Checked before the working record is touched, so a damaged VEC leaves both it and the
  // published position as they were.
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  PositionRecord& position = state.working.position;
  FieldCursor f(text, kReplyFirstField);
  const int32_t code = f.Integer();
  f.Step();
  f.Integer();  // not kept
  f.Step();
  f.Number();  // not kept
  f.Step();
  position.vectorX = f.Number();
  f.Step();
  position.vectorY = f.Number();
  f.Step();
  position.vectorZ = f.Number();
  // Six more numbers and an integer follow; none is kept.
  position.fixMode = FixModeOfVecCode(code, position.fixMode);
  // Publishing copies the record and does not clear the working one; fields that no later sentence
  // rewrites carry into the next epoch.
  state.published.position.Set(position);
  return DecodeResult::kPositionPublished;
}

DecodeResult DecodeObi(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kReplyFirstField);
  // Filled locally and set once, so a reader never gets the time of one sentence with the count of
  // another.
  ObservationInfoRecord info;
  info.timeOfDay = f.Time();
  f.Step();
  info.value = static_cast<float>(f.Decimal());
  f.Step();
  info.count = f.Unsigned();
  state.published.observationInfo.Set(info);
  return DecodeResult::kDecoded;
}

DecodeResult DecodeA2d(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kReplyFirstField);
  const int32_t a = f.Unsigned();
  f.Step();
  const int32_t b = f.Unsigned();
  // Only an exact 1 counts as set: fields 1 and 2 are stored as 1 and 0.
  state.published.a2d.Set(A2DRecord{1, static_cast<uint8_t>(a == 1), static_cast<uint8_t>(b == 1)});
  return DecodeResult::kDecoded;
}

DecodeResult DecodeWti(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kReplyFirstField);
  state.published.timeToFix.Set(f.Unsigned());
  return DecodeResult::kDecoded;
}

}  // namespace receiver
