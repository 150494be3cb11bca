#pragma once
// Sentence types: what the sentence reader reports for each framed sentence, and what
// the dispatcher selects a decoder by.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace receiver {

enum SentenceType : int32_t {
  kSentenceGga = 0,
  kSentenceGll = 1,
  kSentenceGsa = 2,
  kSentenceGsv = 3,
  kSentenceGst = 4,
  kSentenceVtg = 6,
  kSentenceNtr = 9,
  kSentenceMdm = 10,
  kSentenceDip = 11,
  kSentenceCpd = 12,
  kSentenceRdp = 13,
  kSentencePrt = 14,
  kSentenceBth = 15,
  kSentenceNmo = 16,
  kSentenceObi = 17,
  kSentenceSba = 18,
  kSentenceGlo = 19,
  kSentenceGnsCfg = 20,
  kSentencePem = 21,
  kSentenceA2d = 24,
  kSentenceAnh = 25,
  kSentenceAnr = 26,
  kSentenceAnpOwn = 27,
  kSentenceBas = 28,
  kSentenceSti = 29,
  kSentenceDri = 30,
  kSentenceRec = 31,
  kSentenceAtl = 32,
  kSentenceMem = 33,
  kSentenceWti = 34,
  kSentenceZda = 35,
  kSentenceVec = 36,
  kSentenceFilCur = 37,
  kSentenceNpt = 38,
  kSentenceBanner = 39,  // the version banner, framed without a header
  kSentenceAck = 40,
  kSentenceNak = 41,
  kSentenceUnrecognised = 42,
};
inline constexpr int32_t kSentenceTypeCount = 43;  // 0 to 42

// The sentence type of a header: the first 6 characters of a "$G" sentence or the
// first 10 of a "$P" sentence, compared in table order; kSentenceUnrecognised when no
// entry matches.
SentenceType SentenceTypeOfHeader(std::string_view header);

// A short name of each type for tools and logs ("GGA", "NTR", "FIL,CUR", ...);
// "unrecognised" for a number without a sentence.
std::string_view SentenceTypeName(int32_t type);

}  // namespace receiver
