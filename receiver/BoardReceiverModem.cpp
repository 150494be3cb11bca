// CBoardReceiver: the receiver's GSM/GPRS modem and its Direct IP link.
#include "platform/Text.h"
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"
#include "receiver/WaitNames.h"

using receiver::CommandLine;
using receiver::Put;
using receiver::PutText;
using receiver::ReplyFlag;
using receiver::TextArgument;

namespace {
// This and the next two limits are handed to TextArgument. A text it does not return makes the
// setter give 0 before anything is sent.
constexpr size_t kPinArgumentBytes = 11;
constexpr size_t kPhoneArgumentBytes = 23;
constexpr size_t kNetworkArgumentBytes = 35;  // APN, login, password, Direct IP address
// A character, not the number 1, because the modem record keeps the protocol as a character. It
// matches the PTC,1 sent by SetGprsParameters and SetModemIpProtocol; the GSM and CSD setters send
// PTC,0.
constexpr char kGprsProtocol = '1';
}  // namespace

int CBoardReceiver::EnableModemAutoDial() {
  Scope scope(channel_, __func__);
  state_.published.linkFailure.Set(receiver::kLinkFailureNone);  // the call's result comes with the state
  return Set(CommandLine("$PQVRS,MDM,DAL,1"));
}

int CBoardReceiver::DisableModemAutoDial() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,MDM,DAL,0"));
}

int CBoardReceiver::InitializeModem() {
  Scope scope(channel_, __func__);
  state_.published.linkFailure.Set(receiver::kLinkFailureNone);
  const std::string query = CommandLine("$PQVRQ,MDM");
  if (!Query(query, ReplyFlag::kModem)) return 0;
  const int state = state_.published.modem.Get().state;
  if (state == receiver::kModemOff) {
    if (!channel_.Set(CommandLine("$PQVRS,MDM,ON"), waits_.modemMs)) return 0;
  } else if (state != receiver::kModemOn && state != receiver::kModemInit) {
    return 0;
  }
  if (state != receiver::kModemInit &&
      !channel_.TwoStage(CommandLine("$PQVRS,MDM,INI"), waits_.modemMs, waits_.modemMs)) {
    return 0;
  }
  if (!Query(query, ReplyFlag::kModem)) return 0;
  return state_.published.modem.Get().state == receiver::kModemInit ? 1 : 0;
}

int CBoardReceiver::ModemOn() {
  Scope scope(channel_, __func__);
  // Calls the channel directly to use modemMs as the wait; ModemOff does the same, while the
  // parameter setters go through the plain Set.
  return channel_.Set(CommandLine("$PQVRS,MDM,ON"), waits_.modemMs);
}

int CBoardReceiver::ModemOff() {
  Scope scope(channel_, __func__);
  return channel_.Set(CommandLine("$PQVRS,MDM,OFF"), waits_.modemMs);
}

int CBoardReceiver::SetModemCsdProtocol() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,MDM,PAR,PTC,0"));
}

int CBoardReceiver::SetModemIpProtocol(int ipType) {
  Scope scope(channel_, __func__);
  // Only 1 selects IPT,1; every other value, such as 0 or 7, is sent as IPT,0.
  return Set(CommandLine("$PQVRS,MDM,PAR,PTC,1,IPT,%d,ADL,N", ipType == 1 ? 1 : 0));
}

// The modem queries all send the same $PQVRQ,MDM and differ only in which fields of the published
// record they hand out.
int CBoardReceiver::QueryModemState(int* state) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,MDM"), ReplyFlag::kModem)) return 0;
  Put(state, state_.published.modem.Get().state);
  return 1;
}

int CBoardReceiver::QueryModemIsGprs(bool* gprs) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,MDM"), ReplyFlag::kModem)) return 0;
  Put(gprs, state_.published.modem.Get().protocol == kGprsProtocol);
  return 1;
}

int CBoardReceiver::QueryModemStateAndProtocol(bool* gprs, int* state) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,MDM"), ReplyFlag::kModem)) return 0;
  // Both outputs come from one query and one copy of the record, so they describe the same answer,
  // which separate calls of QueryModemState and QueryModemIsGprs could not promise.
  const receiver::ModemRecord modem = state_.published.modem.Get();
  Put(gprs, modem.protocol == kGprsProtocol);
  Put(state, modem.state);
  return 1;
}

int CBoardReceiver::QueryGsmParameters(std::wstring* pin, std::wstring* phone) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,MDM"), ReplyFlag::kModem)) return 0;
  const receiver::ModemRecord modem = state_.published.modem.Get();
  PutText(pin, modem.pin.View());
  PutText(phone, modem.phone.View());
  return 1;
}

int CBoardReceiver::SetGsmParameters(const wchar_t* pin, const wchar_t* phone) {
  Scope scope(channel_, __func__);
  const auto pinText = TextArgument(pin, kPinArgumentBytes);
  const auto phoneText = TextArgument(phone, kPhoneArgumentBytes);
  // Tests for a missing result, not for an empty text; the empty PIN is a valid case handled next.
  if (!pinText || !phoneText) return 0;
  // An empty PIN leaves the whole PIN field out instead of sending it blank. With PIN 0000 and
  // phone 555 the command holds PAR,PIN,0000,PTC,0,PHN,555,ADL,N; without a PIN it starts at
  // PAR,PTC,0.
  if (!pinText->empty()) {
    return Set(CommandLine("$PQVRS,MDM,PAR,PIN,%s,PTC,0,PHN,%s,ADL,N", pinText->c_str(), phoneText->c_str()));
  }
  return Set(CommandLine("$PQVRS,MDM,PAR,PTC,0,PHN,%s,ADL,N", phoneText->c_str()));
}

int CBoardReceiver::QueryGprsParameters(std::wstring* pin, std::wstring* apn, std::wstring* login,
                                        std::wstring* password) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,MDM"), ReplyFlag::kModem)) return 0;
  const receiver::ModemRecord modem = state_.published.modem.Get();
  PutText(pin, modem.pin.View());
  PutText(apn, modem.apn.View());
  PutText(login, modem.login.View());
  PutText(password, modem.password.View());
  return 1;
}

int CBoardReceiver::SetGprsParameters(const wchar_t* pin, const wchar_t* apn, const wchar_t* login,
                                      const wchar_t* password) {
  Scope scope(channel_, __func__);
  const auto pinText = TextArgument(pin, kPinArgumentBytes);
  const auto apnText = TextArgument(apn, kNetworkArgumentBytes);
  const auto loginText = TextArgument(login, kNetworkArgumentBytes);
  const auto passwordText = TextArgument(password, kNetworkArgumentBytes);
  // All four texts must be usable before a command is built, so the board is never sent only part
  // of the settings.
  if (!pinText || !apnText || !loginText || !passwordText) return 0;
  // As in SetGsmParameters, an empty PIN drops its field. An empty APN, login or password keeps
  // its keyword with nothing after it.
  if (!pinText->empty()) {
    return Set(CommandLine("$PQVRS,MDM,PAR,PIN,%s,PTC,1,APN,%s,LGN,%s,PWD,%s", pinText->c_str(),
                           apnText->c_str(), loginText->c_str(), passwordText->c_str()));
  }
  return Set(CommandLine("$PQVRS,MDM,PAR,PTC,1,APN,%s,LGN,%s,PWD,%s", apnText->c_str(), loginText->c_str(),
                         passwordText->c_str()));
}

int CBoardReceiver::QueryDirectIp2(std::wstring* address, int* port, std::wstring* login,
                                   std::wstring* password) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,DIP"), ReplyFlag::kDirectIp)) return 0;
  const receiver::DirectIpRecord directIp = state_.published.directIp.Get();
  PutText(address, directIp.address.View());
  Put(port, directIp.port);
  PutText(login, directIp.login.View());
  PutText(password, directIp.password.View());
  return 1;
}

// Same query as QueryDirectIp2, for callers that do not need the login and password.
int CBoardReceiver::QueryDirectIp(std::wstring* address, int* port) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,DIP"), ReplyFlag::kDirectIp)) return 0;
  const receiver::DirectIpRecord directIp = state_.published.directIp.Get();
  PutText(address, directIp.address.View());
  Put(port, directIp.port);
  return 1;
}

int CBoardReceiver::SetDirectIpWithLogin(const wchar_t* address, int port, const wchar_t* login,
                                         const wchar_t* password) {
  const std::string waitName = receiver::WaitName(
      __func__, platform::WideToUtf8(address ? address : L"") + ":" + std::to_string(port));
  Scope scope(channel_, waitName);
  const auto addressText = TextArgument(address, kNetworkArgumentBytes);
  const auto loginText = TextArgument(login, kNetworkArgumentBytes);
  const auto passwordText = TextArgument(password, kNetworkArgumentBytes);
  if (!addressText || !loginText || !passwordText) return 0;
  return Set(CommandLine("$PQVRS,DIP,RIP,%s,PRT,%d,LGN,%s,PWD,%s", addressText->c_str(), port,
                         loginText->c_str(), passwordText->c_str()));
}

int CBoardReceiver::SetDirectIp(const wchar_t* address, int port) {
  const std::string waitName = receiver::WaitName(
      __func__, platform::WideToUtf8(address ? address : L"") + ":" + std::to_string(port));
  Scope scope(channel_, waitName);
  const auto addressText = TextArgument(address, kNetworkArgumentBytes);
  if (!addressText) return 0;
  return channel_.Set(CommandLine("$PQVRS,DIP,RIP,%s,PRT,%d", addressText->c_str(), port), waits_.directIpMs);
}

int CBoardReceiver::DirectIpOff() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,DIP,OFF"));
}
