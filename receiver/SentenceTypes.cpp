/*
 * Maps the leading characters of a sentence to its type number, and a type number to a short name.
 * Both are linear searches through constant tables, with no state and no allocation, so they can
 * be called from several threads at once. A new type needs an entry in each table, except one that
 * is framed without a header, such as the banner, which has only a name.
 */
#include "receiver/SentenceTypes.h"

#include <array>

namespace receiver {
namespace {

// The header may be longer than the part compared: "$PQVRR,FIL,CUR" documents the whole reply, but
// "$PQVRR,FIL" alone selects it.
struct HeaderEntry {
  std::string_view header;
  SentenceType type;
};

// Compared in this order; the first entry whose leading 6 ("$G") or 10 ("$P")
// characters equal the sentence's gives its type.
constexpr std::array<HeaderEntry, 41> kHeaderTable{{
    {"$GPGGA", kSentenceGga},
    {"$GPGLL", kSentenceGll},
    {"$GPGSA", kSentenceGsa},
    {"$GLGSA", kSentenceGsa},
    {"$GNGSA", kSentenceGsa},
    {"$GPGSV", kSentenceGsv},
    {"$GLGSV", kSentenceGsv},
    {"$GNGST", kSentenceGst},
    {"$GPGST", kSentenceGst},
    {"$GLGST", kSentenceGst},
    {"$PQVRR,GNS,CFG", kSentenceGnsCfg},
    {"$GPZDA", kSentenceZda},
    {"$PQVRR,NTR", kSentenceNtr},
    {"$PQVRR,MDM", kSentenceMdm},
    {"$PQVRR,DIP", kSentenceDip},
    {"$PQVRR,CPD", kSentenceCpd},
    {"$PQVRR,RDP", kSentenceRdp},
    {"$PQVRR,PRT", kSentencePrt},
    {"$PQVRR,BTH", kSentenceBth},
    {"$PQVRR,NMO", kSentenceNmo},
    {"$PQVRR,OBI", kSentenceObi},
    {"$PQVRR,SBA", kSentenceSba},
    {"$PQVRR,GLO", kSentenceGlo},
    {"$PQVRR,PEM", kSentencePem},
    {"$PQVRR,A2D", kSentenceA2d},
    {"$PQVRR,ANH", kSentenceAnh},
    {"$PQVRR,ANR", kSentenceAnr},
    {"$PQVRR,ANP,OWN", kSentenceAnpOwn},
    {"$PQVRR,BAS", kSentenceBas},
    {"$PQVRR,STI", kSentenceSti},
    {"$PQVRR,DRI", kSentenceDri},
    {"$PQVRR,REC", kSentenceRec},
    {"$PQVRR,ATL", kSentenceAtl},
    {"$PQVRR,MEM", kSentenceMem},
    {"$PQVRR,WTI", kSentenceWti},
    {"$PQVRR,VEC", kSentenceVec},
    {"$GPVTG", kSentenceVtg},
    {"$PQVRR,FIL,CUR", kSentenceFilCur},
    {"$PQVRR,NPT", kSentenceNpt},
    {"$PQVRR,ACK", kSentenceAck},
    {"$PQVRR,NAK", kSentenceNak},
}};

struct TypeName {
  SentenceType type;
  std::string_view name;
};
// The count must grow with the list: a surplus entry does not compile, while a count too large
// adds blank entries of type 0, hidden behind the real GGA entry.
constexpr std::array<TypeName, 38> kTypeNames{{
    {kSentenceGga, "GGA"},        {kSentenceGll, "GLL"},
    {kSentenceGsa, "GSA"},        {kSentenceGsv, "GSV"},
    {kSentenceGst, "GST"},        {kSentenceVtg, "VTG"},
    {kSentenceNtr, "NTR"},        {kSentenceMdm, "MDM"},
    {kSentenceDip, "DIP"},        {kSentenceCpd, "CPD"},
    {kSentenceRdp, "RDP"},        {kSentencePrt, "PRT"},
    {kSentenceBth, "BTH"},        {kSentenceNmo, "NMO"},
    {kSentenceObi, "OBI"},        {kSentenceSba, "SBA"},
    {kSentenceGlo, "GLO"},        {kSentenceGnsCfg, "GNS,CFG"},
    {kSentencePem, "PEM"},        {kSentenceA2d, "A2D"},
    {kSentenceAnh, "ANH"},        {kSentenceAnr, "ANR"},
    {kSentenceAnpOwn, "ANP,OWN"}, {kSentenceBas, "BAS"},
    {kSentenceSti, "STI"},        {kSentenceDri, "DRI"},
    {kSentenceRec, "REC"},        {kSentenceAtl, "ATL"},
    {kSentenceMem, "MEM"},        {kSentenceWti, "WTI"},
    {kSentenceZda, "ZDA"},        {kSentenceVec, "VEC"},
    {kSentenceFilCur, "FIL,CUR"}, {kSentenceNpt, "NPT"},
    {kSentenceBanner, "banner"},  {kSentenceAck, "ACK"},
    {kSentenceNak, "NAK"},        {kSentenceUnrecognised, "unrecognised"},
}};

}  // namespace

// The given header must be a prefix of the entry, so its length decides the match: "$PQVRR,ANP"
// finds "$PQVRR,ANP,OWN", but "$GPGGA,213" does not find "$GPGGA". The shorter the header, the
// more entries fit and the more their order matters; an empty one gives the first entry,
// kSentenceGga.
SentenceType SentenceTypeOfHeader(std::string_view header) {
  for (const HeaderEntry& entry : kHeaderTable)
    if (entry.header.size() >= header.size() && entry.header.compare(0, header.size(), header) == 0)
      return entry.type;
  return kSentenceUnrecognised;
}

std::string_view SentenceTypeName(int32_t type) {
  for (const TypeName& entry : kTypeNames)
    if (entry.type == type) return entry.name;
  // Reached for the gaps in the numbering, such as 5 or 22, and for numbers out of range. The
  // views returned point at literals and stay valid.
  return "unrecognised";
}

}  // namespace receiver
