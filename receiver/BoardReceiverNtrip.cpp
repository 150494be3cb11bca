// CBoardReceiver: the receiver's NTRIP client: caster parameters, mount point and the
// caster's source table.
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"
#include "receiver/SourceTableParser.h"
#include "receiver/WaitNames.h"

using receiver::CommandLine;
using receiver::Put;
using receiver::PutText;
using receiver::ReplyFlag;
using receiver::TextArgument;

namespace {
// Limit handed to TextArgument for each text of the NTRIP commands.
constexpr size_t kNtripArgumentBytes = 35;  // address, login, password, mount point
}  // namespace

int CBoardReceiver::QueryNtrip(std::wstring* address, int* port, std::wstring* login,
                               std::wstring* password) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,NTR"), ReplyFlag::kNtripParameters)) return 0;
  const receiver::NtripParametersRecord ntrip = state_.published.ntripParameters.Get();
  PutText(address, ntrip.address.View());
  Put(port, ntrip.port);
  casterOfWaits_ = std::string(ntrip.address.View()) + ":" + std::to_string(ntrip.port);
  PutText(login, ntrip.login.View());
  PutText(password, ntrip.password.View());
  return 1;
}

int CBoardReceiver::SetNtripParameters(const wchar_t* address, int port, const wchar_t* login,
                                       const wchar_t* password, int type) {
  Scope scope(channel_, __func__);
  const auto addressText = TextArgument(address, kNtripArgumentBytes);
  const auto loginText = TextArgument(login, kNtripArgumentBytes);
  const auto passwordText = TextArgument(password, kNtripArgumentBytes);
  if (!addressText || !loginText || !passwordText) return 0;
  const int set = Set(CommandLine("$PQVRS,NTR,PAR,ADD,%s,PRT,%d,LGN,%s,PWD,%s,TYP,%d", addressText->c_str(),
                                  port, loginText->c_str(), passwordText->c_str(), type));
  if (set) casterOfWaits_ = *addressText + ":" + std::to_string(port);
  return set;
}

int CBoardReceiver::LoadSourceTable(StationList* out) {
  // The waits are the caster's, through the receiver: they carry its host and port.
  const std::string name = receiver::WaitName(__func__, casterOfWaits_);
  Scope scope(channel_, name);
  sourceTableTooLong_ = false;
  if (out == nullptr) return 0;
  state_.published.linkFailure.Set(receiver::kLinkFailureNone);
  // The receiver fetches the table from the caster first, then sends it on request.
  if (!channel_.TwoStage(CommandLine("$PQVRS,NTR,LOD"), waits_.ntripMs, waits_.ntripMs)) return 0;
  if (!channel_.QuerySourceTable(CommandLine("$PQVRQ,NTR,TBL"), waits_.ntripMs, waits_.sourceTableMs,
                                 &sourceTableTooLong_))
    return 0;
  // Parsed under the table's lock, so that a newer table cannot replace the text meanwhile.
  state_.WithSourceTable([out](std::string_view text) {
    out->Clear();
    out->Reserve(CountStationLines(text));
    SourceTableParser parser(*out);
    parser.Reset();
    parser.FeedText(text);
  });
  return 1;
}

int CBoardReceiver::QueryMountPoint(std::wstring* mountPoint) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,NTR,MTP"), ReplyFlag::kMountPoint)) return 0;
  PutText(mountPoint, state_.published.mountPoint.Get().View());
  return 1;
}

int CBoardReceiver::ConnectMountPoint(const wchar_t* mountPoint) {
  const std::string waitName = receiver::WaitName(__func__, casterOfWaits_);
  Scope scope(channel_, waitName);
  const auto name = TextArgument(mountPoint, kNtripArgumentBytes);
  if (!name) return 0;
  state_.published.linkFailure.Set(receiver::kLinkFailureNone);
  return channel_.TwoStage(CommandLine("$PQVRS,NTR,MTP,%s", name->c_str()), waits_.commandMs, waits_.ntripMs);
}

int CBoardReceiver::DisconnectMountPoint() {
  Scope scope(channel_, __func__);
  // Uses the same MTP command as ConnectMountPoint with OFF in place of a name, and needs only the
  // acknowledgement.
  return Set(CommandLine("$PQVRS,NTR,MTP,OFF"));
}
