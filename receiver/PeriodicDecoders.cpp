// The receiver's periodic proprietary sentences: VEC (the end of every epoch), OBI, A2D
// and WTI, each parsed into its record and applied.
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

// Code 0 covers two cases, so the mode already held decides: with mode 5 it gives 1 (autonomous),
// with mode 0 it stays 0. A code absent from the table, such as 5, also counts as autonomous.
int32_t FixModeOfVecCode(int32_t code, int32_t fixModeFromGga) {
  if (code == kVecModeAutonomousOrNone) return fixModeFromGga != kFixNone ? kFixAutonomous : kFixNone;
  for (const VecModeEntry& entry : kVecModes)
    if (entry.code == code) return entry.fixMode;
  return kFixAutonomous;
}

}  // namespace

bool ParseVec(std::string_view text, BoardRecord* out) {
  // Nothing is written to *out before the checksum matches, so a rejected sentence leaves the
  // caller's record as it was.
  if (!ChecksumMatches(text)) return false;
  VecSentence vec;
  FieldCursor f(text, kReplyFirstField);
  vec.code = f.Integer();
  f.Step();
  f.Integer();  // not kept
  f.Step();
  f.Number();  // not kept
  f.Step();
  vec.x = f.Number();
  f.Step();
  vec.y = f.Number();
  f.Step();
  vec.z = f.Number();
  // Six more numbers and an integer follow; none is kept.
  *out = vec;
  return true;
}

DecodeResult Apply(ReceiverState& state, const VecSentence& vec) {
  PositionRecord& position = state.working.position;
  position.vectorX = vec.x;
  position.vectorY = vec.y;
  position.vectorZ = vec.z;
  // The old mode is read as the argument before being overwritten. The result stays in the working
  // record, so unless another decoder writes the mode first, the next code 0 falls back on this
  // one.
  position.fixMode = FixModeOfVecCode(vec.code, position.fixMode);
  // Publishes a copy of the whole working record, which is not cleared: a field that no sentence
  // refreshes carries over into the next epoch.
  state.published.position.Set(position);
  // Dispatch raises the epoch event only for this result.
  return DecodeResult::kPositionPublished;
}

bool ParseObi(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  FieldCursor f(text, kReplyFirstField);
  ObiSentence obi;
  obi.info.timeOfDay = f.Time();
  f.Step();
  obi.info.value = static_cast<float>(f.Decimal());
  f.Step();
  obi.info.count = f.Unsigned();
  *out = obi;
  return true;
}

DecodeResult Apply(ReceiverState& state, const ObiSentence& obi) {
  // Goes straight to the published record with no working copy, and kDecoded never wakes a caller
  // waiting for an epoch.
  state.published.observationInfo.Set(obi.info);
  return DecodeResult::kDecoded;
}

bool ParseA2d(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  FieldCursor f(text, kReplyFirstField);
  // Both fields are kept as flags: exactly 1 gives 1, while 0, 2 or any other number gives 0.
  const int32_t a = f.Unsigned();
  f.Step();
  const int32_t b = f.Unsigned();
  *out = A2dSentence{A2DRecord{1, static_cast<uint8_t>(a == 1), static_cast<uint8_t>(b == 1)}};
  return true;
}

DecodeResult Apply(ReceiverState& state, const A2dSentence& a2d) {
  state.published.a2d.Set(a2d.antenna);
  return DecodeResult::kDecoded;
}

bool ParseWti(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  *out = WtiSentence{FieldCursor(text, kReplyFirstField).Unsigned()};
  return true;
}

DecodeResult Apply(ReceiverState& state, const WtiSentence& wti) {
  state.published.timeToFix.Set(wti.timeToFix);
  return DecodeResult::kDecoded;
}

}  // namespace receiver
