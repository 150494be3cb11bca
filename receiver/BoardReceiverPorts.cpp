// CBoardReceiver: the receiver's serial ports (mode, baud rate, the connected port),
// the base data formats, NMEA output and the Bluetooth port.
#include <array>

#include "platform/Clock.h"
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"

using receiver::CommandLine;
using receiver::PortLetter;
using receiver::PortLetterSet;
using receiver::Put;
using receiver::PutText;
using receiver::ReplyFlag;

namespace {
// What Open switches on, in this order.
constexpr std::array<int, 7> kDefaultNmeaMessages = {
    receiver::kNmeaGga, receiver::kNmeaGsa, receiver::kNmeaGsv, receiver::kNmeaGst,
    receiver::kNmeaZda, receiver::kNmeaVec, receiver::kNmeaVtg};
constexpr size_t kBluetoothArgumentBytes = 11;
constexpr std::string_view kNoBluetooth = "NONE";
}  // namespace

int CBoardReceiver::SetPortMode(int port, int mode) {
  Scope scope(channel_, __func__);
  const char letter = PortLetter(port, PortLetterSet::ABD);
  if (mode == receiver::kPortModeRs232) return Set(CommandLine("$PQVRS,MDP,%c,232", letter));
  if (mode == receiver::kPortModeRs422) return Set(CommandLine("$PQVRS,MDP,%c,422", letter));
  return 0;  // no such mode: nothing to send
}

int CBoardReceiver::SetPortBaudRate(int port, int baudCode, int flow) {
  Scope scope(channel_, __func__);
  // The code travels as one digit; anything else would put another character (even a
  // "," or a line end) into the command.
  if (baudCode < receiver::kMinBaudCode || baudCode > receiver::kMaxBaudCode) return 0;
  const char letter = PortLetter(port, PortLetterSet::AtoF);
  const char digit = static_cast<char>('0' + baudCode);
  int acknowledged = 0;
  if (flow == 0)
    acknowledged = Set(CommandLine("$PQVRS,PRT,%c,%c,ON", letter, digit));
  else if (flow == 1)
    acknowledged = Set(CommandLine("$PQVRS,PRT,%c,%c,OFF", letter, digit));
  else
    acknowledged = Set(CommandLine("$PQVRS,PRT,%c,%c", letter, digit));
  if (!acknowledged || port != currentPort_) return acknowledged;
  return FollowPortRate(receiver::kBaudCodeRates[static_cast<size_t>(baudCode)]);
}

int CBoardReceiver::FollowPortRate(uint32_t rate) {
  // The board has just changed the rate of the line this program talks on: every
  // later command would be noise to it unless our side changes too. The board switches
  // once its acknowledgement is out, so after a short pause both ends agree again; the
  // port query proves it. Should the board have kept its old rate after all, going
  // back keeps the session.
  const uint32_t before = lineRate_;
  int port = 0, baud = 0;
  if (linePort_.SetBaudRate(rate)) {
    lineRate_ = rate;
    platform::Sleep(waits_.rateSettleMs);
    if (QueryCurrentPort(&port, &baud)) return 1;
  }
  if (before != 0 && linePort_.SetBaudRate(before)) {
    lineRate_ = before;
    platform::Sleep(waits_.rateSettleMs);
    QueryCurrentPort(&port, &baud);
  }
  return 0;
}

int CBoardReceiver::QueryPortBaudRate(int port, int* baudCode) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,PRT,%c", PortLetter(port, PortLetterSet::AtoF)), ReplyFlag::kCurrentPort)) {
    return 0;
  }
  Put(baudCode, state_.published.currentPort.Get().baudCode);
  return 1;
}

int CBoardReceiver::QueryCurrentPort(int* port, int* baudCode) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,PRT"), ReplyFlag::kCurrentPort)) return 0;
  const receiver::CurrentPortRecord current = state_.published.currentPort.Get();
  Put(port, current.port);
  Put(baudCode, current.baudCode);
  return 1;
}

int CBoardReceiver::SetBaseDataFormat2(int port1, int format1, int port2, int format2) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,BAS,%c,%s,%c,%s", PortLetter(port1, PortLetterSet::AtoF),
                         receiver::BaseFormatWord(format1).c_str(), PortLetter(port2, PortLetterSet::AtoF),
                         receiver::BaseFormatWord(format2).c_str()));
}

int CBoardReceiver::SetBaseDataFormat(int port, int format) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,BAS,%c,%s", PortLetter(port, PortLetterSet::AtoF),
                         receiver::BaseFormatWord(format).c_str()));
}

int CBoardReceiver::QueryBaseDataFormat2(int* port1, int* format1, int* port2, int* format2) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,BAS"), ReplyFlag::kBaseFormats)) return 0;
  const receiver::BaseFormatsRecord formats = state_.published.baseFormats.Get();
  Put(port1, formats.port1);
  Put(format1, formats.format1);
  Put(port2, formats.port2);
  Put(format2, formats.format2);
  return 1;
}

int CBoardReceiver::QueryBaseDataFormat(int* port, int* format) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,BAS"), ReplyFlag::kBaseFormats)) return 0;
  const receiver::BaseFormatsRecord formats = state_.published.baseFormats.Get();
  Put(port, formats.port1);
  Put(format, formats.format1);
  return 1;
}

int CBoardReceiver::SetNmeaMessage(int port, int message, bool on, float interval) {
  Scope scope(channel_, __func__);
  const std::string word = receiver::NmeaMessageWord(message);
  if (word.empty()) return 0;  // not a message of the table: nothing to send
  const char letter = PortLetter(port, PortLetterSet::AtoF);
  if (on)
    return Set(CommandLine("$PQVRS,NME,%s,%c,ON,%.2f", word.c_str(), letter, static_cast<double>(interval)));
  return Set(CommandLine("$PQVRS,NME,%s,%c,OFF", word.c_str(), letter));
}

int CBoardReceiver::EnableDefaultNmeaOutput(int port) {
  Scope scope(channel_, __func__);
  const float interval = 1.0f / static_cast<float>(outputRate_);
  int result = 0;
  for (int message : kDefaultNmeaMessages) result = SetNmeaMessage(port, message, true, interval);
  return result;
}

int CBoardReceiver::SetPositionOutput(bool on, int port) {
  Scope scope(channel_, __func__);
  const char letter = PortLetter(port, PortLetterSet::AtoF);
  return Set(on ? CommandLine("$PQVRS,NME,POS,%c,ON", letter) : CommandLine("$PQVRS,NME,ALL,%c,OFF", letter));
}

int CBoardReceiver::QueryNmeaOutput(int port, NmeaOutputTable* out) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,NMO,%c", PortLetter(port, PortLetterSet::AtoF)), ReplyFlag::kNmeaOutput)) {
    return 0;
  }
  Put(out, state_.published.nmeaOutput.Get());
  return 1;
}

int CBoardReceiver::QueryBluetooth(std::wstring* port) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,BTH"), ReplyFlag::kBluetooth)) return 0;
  PutText(port, state_.published.bluetooth.Get().View());
  return 1;
}

int CBoardReceiver::SetBluetoothPort(const wchar_t* port) {
  Scope scope(channel_, __func__);
  const auto name = receiver::TextArgument(port, kBluetoothArgumentBytes);
  if (!name) return 0;
  // Which of the two steps the receiver refused, for the page to say.
  state_.published.linkFailure.Set(receiver::kLinkFailureNone);
  if (!Set(CommandLine("$PQVRS,BTH,PRT,%s", name->c_str()))) {
    state_.published.linkFailure.Set(receiver::kLinkBluetoothPortRefused);
    return 0;
  }
  if (!Set(CommandLine(*name != kNoBluetooth ? "$PQVRS,PRT,C,,ON" : "$PQVRS,PRT,C,,OFF"))) {
    state_.published.linkFailure.Set(receiver::kLinkPortSwitchRefused);
    return 0;
  }
  return 1;
}
