// CBoardReceiver: the UHF radio on one of the receiver's ports.
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"

using receiver::CommandLine;
using receiver::PortLetter;
using receiver::PortLetterSet;
using receiver::Put;
using receiver::ReplyFlag;

// Builds the RDP command lines that switch, set and query the radio. The setters return the result
// of Set. The queries all wait on the same reply flag and then read the one shared radio record,
// but only once Query has succeeded; otherwise they return 0 and leave the caller's outputs
// untouched. Port numbers become letters through PortLetter, and type, speed, sensitivity and mode
// codes become words before they go into a line.
int CBoardReceiver::RadioOn() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,RDP,ON"));
}

int CBoardReceiver::RadioOff() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,RDP,OFF"));
}

// The port letter comes from the ABD set here, while the other methods that take a port use ABDF.
int CBoardReceiver::QueryRadioType(int port, int* type) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,RDP,TYP,%c", PortLetter(port, PortLetterSet::ABD)), ReplyFlag::kRadio))
    return 0;
  Put(type, state_.published.radio.Get().type);
  return 1;
}

int CBoardReceiver::SetRadioType(int port, int type) {
  Scope scope(channel_, __func__);
  const std::string word = receiver::RadioTypeWord(type);
  // An empty word means the type has no name to send, so the method fails before a line with a
  // blank type field goes out.
  if (word.empty()) return 0;
  return Set(CommandLine("$PQVRS,RDP,TYP,%c,%s", PortLetter(port, PortLetterSet::ABDF), word.c_str()));
}

// The port is fixed to D in the line itself, and UNKNOWN is written directly instead of going
// through RadioTypeWord.
int CBoardReceiver::SetRadioTypeUnknown() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,RDP,TYP,D,UNKNOWN"));
}

int CBoardReceiver::QueryRadioChannels(int port, int* channels) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,RDP,CHT,%c", PortLetter(port, PortLetterSet::ABDF)), ReplyFlag::kRadio)) {
    return 0;
  }
  Put(channels, state_.published.radio.Get().channelCount);
  return 1;
}

int CBoardReceiver::QueryRadioParameters(int port, int* type, int* power, int* speed, int* channel,
                                         int* sensitivity, int* protocol, int* mode) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,RDP,PAR,%c", PortLetter(port, PortLetterSet::ABDF)), ReplyFlag::kRadio)) {
    return 0;
  }
  // One copy serves all seven outputs, so they describe the same state of the record even if
  // another reply updates it meanwhile.
  const receiver::RadioRecord radio = state_.published.radio.Get();
  Put(type, radio.type);
  Put(power, radio.power);
  Put(speed, radio.speed);
  Put(channel, radio.channel);
  Put(sensitivity, radio.sensitivity);
  Put(protocol, radio.protocol);
  Put(mode, radio.channelMode);
  return 1;
}

// The radio type decides which fields follow the channel. For PDL with port letter A and channel 3
// the line starts $PQVRS,RDP,PAR,A,PDL,3,, because the mode is empty but its comma stays; with
// letter D the mode word stands between those commas. Power can be queried but is not a parameter
// here.
int CBoardReceiver::SetRadioParameters(int port, int type, int speed, int channel, int sensitivity,
                                       int protocol, int mode) {
  Scope scope(channel_, __func__);
  const char letter = PortLetter(port, PortLetterSet::ABDF);
  const std::string speedWord = receiver::RadioSpeedWord(speed);
  const std::string sensitivityWord = receiver::RadioSensitivityWord(sensitivity);
  const int digit = receiver::RadioProtocolDigitOfCode(protocol);
  // Only port D carries the channel mode of PDL and MDL radios; other ports leave the
  // field empty.
  const std::string channelMode = letter == 'D' ? receiver::RadioChannelModeWord(mode) : std::string();
  switch (type) {
    case receiver::kRadioPdl:
      return Set(CommandLine("$PQVRS,RDP,PAR,%c,PDL,%d,%s,%d,%s,%s", letter, channel, channelMode.c_str(),
                             digit, speedWord.c_str(), sensitivityWord.c_str()));
    // ADL has no channel mode on any port, D included. The two commas in a row keep the protocol
    // digit, speed and sensitivity in the same places as for PDL and MDL.
    case receiver::kRadioAdl:
      return Set(CommandLine("$PQVRS,RDP,PAR,%c,ADL,%d,,%d,%s,%s", letter, channel, digit, speedWord.c_str(),
                             sensitivityWord.c_str()));
    // DQL, LFE and LFA take only the channel, so the speed, sensitivity, protocol and mode
    // arguments are ignored for them.
    case receiver::kRadioDql:
      return Set(CommandLine("$PQVRS,RDP,PAR,%c,DQL,%d", letter, channel));
    case receiver::kRadioMdl:
      return Set(CommandLine("$PQVRS,RDP,PAR,%c,MDL,%d,%s,%d,%s,%s", letter, channel, channelMode.c_str(),
                             digit, speedWord.c_str(), sensitivityWord.c_str()));
    case receiver::kRadioLfe:
      return Set(CommandLine("$PQVRS,RDP,PAR,%c,LFE,%d", letter, channel));
    case receiver::kRadioLfa:
      return Set(CommandLine("$PQVRS,RDP,PAR,%c,LFA,%d", letter, channel));
    default:
      return 0;  // no line for this radio type
  }
}
