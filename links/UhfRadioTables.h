#pragma once
// What the UHF radio sheet knows about each radio type: its place in the type list (the
// Dorimund radio is offered only with an external receiver), the receiver port it is
// on, the baud rate chosen with it, and the air link speeds, protocols and channel
// count its Settings page offers. Codes are those of the receiver operations.
#include <span>
#include <string>
#include <vector>

namespace links {

// One entry of a Settings page list: its text and the code the receiver operations take.
struct RadioListEntry {
  const wchar_t* text;  // fixed text, or nullptr when textId names a string resource
  int textId;
  int code;
  std::wstring Text() const;
};

// The lists of one radio type's Settings page. Types without air link rows (Dorimund
// and the licence-free radios) have empty lists and hide the speed, protocol and
// sensitivity rows.
struct RadioTypeLists {
  std::span<const RadioListEntry> speeds;
  std::span<const RadioListEntry> protocols;
  int defaultChannels;  // when the receiver does not tell its channel count
};

// The type list of the Radio page, in list order (type values), and its texts.
std::vector<int> ListedRadioTypes(bool externalReceiver);
std::wstring RadioTypeText(int type);
// Type value <-> list position: the same with an external receiver; with the built-in
// one the list has no Dorimund (type 2), so positions above 1 stand for the type above.
int RadioTypeAtPosition(int position, bool externalReceiver);
int PositionOfRadioType(int type, bool externalReceiver);

// The receiver port (0 A, 1 B, 3 D) the radio of `type` is on.
int RadioPortFor(int type, bool externalReceiver);
// The receiver-to-radio baud code chosen with a newly picked type: 9600 for the
// licence-free radios, 38400 for the others.
int PreselectedBaudCode(int type);
// RS-422 for the radios that speak it on port A (Dorimund, Vextal), else RS-232.
int PortModeFor(int type);

const RadioTypeLists& ListsOf(int type);
bool HasAirLinkRows(int type);
// Position of the first entry with `code`; 0 when none has it.
int PositionOfCode(std::span<const RadioListEntry> list, int code);
// The code at `position`; `fallback` when the list has no such entry.
int CodeAtPosition(std::span<const RadioListEntry> list, int position, int fallback);
// The speeds a Vextal radio offers with the protocol at protocolPosition: only 4800
// while the position of "VRTP" (2) is chosen. Other types: their whole list.
std::span<const RadioListEntry> SpeedsOffered(int type, int protocolPosition);

// The channel list: n entries, "0" to "n-1", for ADL radios "1" to "n" (an ADL radio is
// sent its list position plus 1).
std::vector<std::wstring> ChannelTexts(int type, int count);
int ChannelSent(int type, int position);

// The label under the sensitivity slider for positions 0..3 (low, medium, high, off).
std::wstring SensitivityText(int position);

}  // namespace links
