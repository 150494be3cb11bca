/*
 * Answers the sheet's questions about a radio type from constant tables and small formulas,
 * without calling the receiver. A page places a reported code with PositionOfCode, shows the entry
 * texts and turns the selection back into a code with CodeAtPosition. Type values double as array
 * index and as list position, so the order of the tables has to follow them.
 */
#include "links/UhfRadioTables.h"

#include <array>

#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace links {
namespace {

using namespace receiver;

struct RadioTypeRow {
  int type;
  int textId;
  bool externalOnly;
};
// Rows stand in the order of the type values. RadioTypeAtPosition and PositionOfRadioType count on
// that and on type 2 being the one external-only row, so a change here needs a matching change
// there.
constexpr RadioTypeRow kRadioTypeRows[] = {
    {kRadioPdl, IDS_RADIO_PDL, false},     {kRadioAdl, IDS_RADIO_ADL, false},
    {kRadioDql, IDS_RADIO_DORIMUND, true}, {kRadioMdl, IDS_RADIO_VEXTAL, false},
    {kRadioLfe, IDS_RADIO_LFE, false},     {kRadioLfa, IDS_RADIO_LFA, false},
    {kRadioNone, IDS_RADIO_NONE, false},
};

// Speeds carry literal text and a textId of 0; entries worded by the resources have a null text
// instead.
constexpr RadioListEntry kSpeed4800{L"4800", 0, kRadioSpeed4800};
constexpr RadioListEntry kSpeed7600{L"7600", 0, kRadioSpeed7600};
constexpr RadioListEntry kSpeed8000{L"8000", 0, kRadioSpeed8000};
constexpr RadioListEntry kSpeed9600{L"9600", 0, kRadioSpeed9600};
constexpr RadioListEntry kSpeed16000{L"16000", 0, kRadioSpeed16000};
constexpr RadioListEntry kSpeed19200{L"19200", 0, kRadioSpeed19200};
constexpr RadioListEntry kTransparent{nullptr, IDS_PROTOCOL_TRANSPARENT, kRadioProtocolDigit0};
constexpr RadioListEntry kNotUsed{nullptr, IDS_PROTOCOL_NOT_USED, kRadioProtocolMdlDigit1};
constexpr RadioListEntry kTrimtalk{L"TRIMTALK", 0, kRadioProtocolDigit1};
constexpr RadioListEntry kVrtp{L"VRTP", 0, kRadioProtocolDigit2};
constexpr RadioListEntry kSatel{L"SATEL", 0, kRadioProtocolDigit3};

constexpr RadioListEntry kPdlSpeeds[] = {kSpeed4800, kSpeed9600, kSpeed19200};
constexpr RadioListEntry kPdlProtocols[] = {kTransparent, kTrimtalk, kVrtp};
constexpr RadioListEntry kAdlSpeeds[] = {kSpeed4800, kSpeed8000, kSpeed9600, kSpeed16000, kSpeed19200};
constexpr RadioListEntry kAdlProtocols[] = {kTransparent, kTrimtalk, kVrtp, kSatel};
constexpr RadioListEntry kVextalSpeeds[] = {kSpeed4800, kSpeed7600, kSpeed9600};
constexpr RadioListEntry kVextalProtocols[] = {kTransparent, kNotUsed, kVrtp};
// With "VRTP" a Vextal radio runs its air link at 4800 only.
constexpr int kVextalVrtpPosition = 2;
// Takes just the first entry, so 4800 has to stay first in kVextalSpeeds.
constexpr std::span<const RadioListEntry> kVextalVrtpSpeeds{kVextalSpeeds, 1};

// By type value 0..5.
const RadioTypeLists kTypeLists[] = {
    {kPdlSpeeds, kPdlProtocols, 16},  // PDL
    {kAdlSpeeds, kAdlProtocols, 32},  // ADL
    {{}, {}, 16},                     // Dorimund
    {kVextalSpeeds, kVextalProtocols, 16},
    {{}, {}, 3},   // licence-free Europe
    {{}, {}, 50},  // licence-free America
};
// Stands in for None and for unknown types, so callers get empty lists and zero channels and need
// no null check.
const RadioTypeLists kNoLists{{}, {}, 0};

constexpr int kSensitivityTextIds[] = {IDS_SENSITIVITY_LOW, IDS_SENSITIVITY_MEDIUM, IDS_SENSITIVITY_HIGH,
                                       IDS_SENSITIVITY_OFF};

}  // namespace

std::wstring RadioListEntry::Text() const { return text ? std::wstring(text) : resources::String(textId); }

std::vector<int> ListedRadioTypes(bool externalReceiver) {
  std::vector<int> types;
  for (const RadioTypeRow& row : kRadioTypeRows)
    if (externalReceiver || !row.externalOnly) types.push_back(row.type);
  return types;
}

std::wstring RadioTypeText(int type) {
  for (const RadioTypeRow& row : kRadioTypeRows)
    if (row.type == type) return resources::String(row.textId);
  return L"";
}

// Built-in position 2 gives type 3, since type 2 is left out. The position is not checked: -1
// comes back as -1.
int RadioTypeAtPosition(int position, bool externalReceiver) {
  return externalReceiver || position <= 1 ? position : position + 1;
}

// With the built-in receiver type 2 gives 1, the position of ADL.
int PositionOfRadioType(int type, bool externalReceiver) {
  return externalReceiver || type <= 1 ? type : type - 1;
}

int RadioPortFor(int type, bool externalReceiver) {
  if (!externalReceiver) return kPortB;
  return type == kRadioPdl || type == kRadioMdl || type == kRadioNone ? kPortD : kPortA;
}

int PreselectedBaudCode(int type) {
  constexpr int k9600 = 5, k38400 = 7;
  return type == kRadioLfe || type == kRadioLfa ? k9600 : k38400;
}

int PortModeFor(int type) { return type == kRadioDql || type == kRadioMdl ? kPortModeRs422 : kPortModeRs232; }

const RadioTypeLists& ListsOf(int type) {
  // The table ends at type 5, so None (6) and higher codes get the empty lists.
  return type >= 0 && type < int(std::size(kTypeLists)) ? kTypeLists[type] : kNoLists;
}

bool HasAirLinkRows(int type) { return !ListsOf(type).speeds.empty(); }

// A result of 0 can mean the first entry or a missing code, and callers cannot tell which; an
// empty list gives 0 too.
int PositionOfCode(std::span<const RadioListEntry> list, int code) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].code == code) return int(i);
  return 0;
}

int CodeAtPosition(std::span<const RadioListEntry> list, int position, int fallback) {
  return position >= 0 && position < int(list.size()) ? list[size_t(position)].code : fallback;
}

std::span<const RadioListEntry> SpeedsOffered(int type, int protocolPosition) {
  // The type has to be tested as well, because position 2 is VRTP for PDL and ADL too, and these
  // keep their whole list.
  if (type == kRadioMdl && protocolPosition == kVextalVrtpPosition) return kVextalVrtpSpeeds;
  return ListsOf(type).speeds;
}

std::vector<std::wstring> ChannelTexts(int type, int count) {
  // Has to agree with ChannelSent: the ADL entry at position 9 reads "10" and is sent as 10. A
  // count of 0 or less gives an empty list.
  const int first = type == kRadioAdl ? 1 : 0;
  std::vector<std::wstring> texts;
  for (int i = 0; i < count; ++i) texts.push_back(std::to_wstring(first + i));
  return texts;
}

int ChannelSent(int type, int position) { return type == kRadioAdl ? position + 1 : position; }

std::wstring SensitivityText(int position) {
  if (position < 0 || position >= int(std::size(kSensitivityTextIds))) return L"";
  return resources::String(kSensitivityTextIds[position]);
}

}  // namespace links
