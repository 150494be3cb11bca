// CBoardReceiver: tracking settings (SBAS, GLONASS, GNSS configuration, elevation
// mask), the antenna, versions, reset, initialisation and power.
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"

using receiver::CommandLine;
using receiver::OnOffWord;
using receiver::Put;
using receiver::PutText;
using receiver::ReplyFlag;

namespace {
// Inclusive upper bound for what QueryGnssConfig hands to its caller: 4 is stored, 5 is not.
constexpr int kLastGnssConfig = 4;  // configurations 0 to 4
// Limit handed to TextArgument for the antenna model; when that gives no text, SetOwnAntenna
// returns 0 and sends nothing.
constexpr size_t kOwnAntennaArgumentBytes = 31;
}  // namespace

// Like the other plain setters here, this formats one command and returns the result of Set.
// Unlike ResetReceiver, it does not wait for a restart afterwards.
int CBoardReceiver::PowerOff() {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,PWR,OFF"));
}

int CBoardReceiver::SetSbas(bool on) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,SBA,%s", OnOffWord(on).c_str()));
}

// The queries share one order: Query must succeed before state_.published is read, because the
// answer arrives there and not as a return value. On failure the method returns 0 and leaves the
// caller's variable as it was.
int CBoardReceiver::QuerySbas(bool* on) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,SBA"), ReplyFlag::kSbas)) return 0;
  // Only a published value of 1 counts as on; any other number gives false.
  Put(on, state_.published.sbas.Get() == 1);
  return 1;
}

int CBoardReceiver::SetGlonass(bool on) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,GLO,%s", OnOffWord(on).c_str()));
}

int CBoardReceiver::QueryGlonass(bool* on) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,GLO"), ReplyFlag::kGlonass)) return 0;
  Put(on, state_.published.glonass.Get() == 1);
  return 1;
}

int CBoardReceiver::QueryGnssConfig(int* config) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,GNS,CFG"), ReplyFlag::kGnssConfig)) return 0;
  const int value = state_.published.gnssConfig.Get();
  // A value outside 0 to 4 leaves *config untouched while the result is still 1. A caller that
  // must tell the cases apart can preset the variable, for example to -1.
  if (value >= 0 && value <= kLastGnssConfig) Put(config, value);
  return 1;
}

int CBoardReceiver::SetGnssConfig(int config) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,GNS,CFG,%d", config));
}

int CBoardReceiver::QueryElevationMask(int* degrees) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,PEM"), ReplyFlag::kElevationMask)) return 0;
  Put(degrees, state_.published.elevationMask.Get());
  return 1;
}

int CBoardReceiver::SetElevationMask(int degrees) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,PEM,%d", degrees));
}

int CBoardReceiver::QueryVersion(std::wstring* gnssFirmware, std::wstring* systemFirmware,
                                 std::wstring* receiverVersion) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,VERSION"), ReplyFlag::kVersion)) return 0;
  // One copy of the record feeds the three texts, so they belong to the same Get even if another
  // version reply is published in between.
  const receiver::VersionRecord version = state_.published.version.Get();
  PutText(gnssFirmware, version.gnssFirmware.View());
  PutText(systemFirmware, version.systemFirmware.View());
  PutText(receiverVersion, version.receiverVersion.View());
  return 1;
}

int CBoardReceiver::QueryAntennaHeight(double* height, int* mode) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,ANH"), ReplyFlag::kAntennaHeight)) return 0;
  const receiver::AntennaHeightRecord antenna = state_.published.antennaHeight.Get();
  Put(height, antenna.height);
  Put(mode, antenna.mode);
  return 1;
}

int CBoardReceiver::SetAntennaOffsets(double a, double b, double c) {
  Scope scope(channel_, __func__);
  // The first value goes out with three decimals and the other two with four: 1.5, 0.05 and -0.1
  // become 1.500,0.0500,-0.1000.
  return Set(CommandLine("$PQVRS,ANT,%.3lf,%.4lf,%.4lf", a, b, c));
}

int CBoardReceiver::SetAntennaHeight(double height, int mode) {
  Scope scope(channel_, __func__);
  // The height is sent with six decimals, 1.8 as 1.800000, and the mode as a word, although
  // QueryAntennaHeight hands the mode back as a number.
  return Set(CommandLine("$PQVRS,ANH,%f,%s", height, receiver::AntennaHeightModeWord(mode).c_str()));
}

int CBoardReceiver::QueryAntennaReduction(int* mode) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,ANR"), ReplyFlag::kAntennaReduction)) return 0;
  Put(mode, state_.published.antennaReduction.Get());
  return 1;
}

int CBoardReceiver::SetAntennaReduction(int mode) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,ANR,%s", receiver::AntennaReductionWord(mode).c_str()));
}

int CBoardReceiver::SetOwnAntenna(const wchar_t* model) {
  Scope scope(channel_, __func__);
  const auto text = receiver::TextArgument(model, kOwnAntennaArgumentBytes);
  if (!text) return 0;
  return Set(CommandLine("$PQVRS,ANP,OWN,%s", text->c_str()));
}

int CBoardReceiver::QueryOwnAntenna(std::wstring* model) {
  Scope scope(channel_, __func__);
  if (!Query(CommandLine("$PQVRQ,ANP,OWN"), ReplyFlag::kOwnAntenna)) return 0;
  // PutText copies the text within this statement, so a view taken directly from the result of Get
  // is not used after it.
  PutText(model, state_.published.ownAntenna.Get().View());
  return 1;
}

int CBoardReceiver::SetOutputAntenna(bool on) {
  Scope scope(channel_, __func__);
  return Set(CommandLine(on ? "$PQVRS,ANP,OUT,ADVNULLANTENNA" : "$PQVRS,ANP,OUT,OFF"));
}

// Both reboot the board after their acknowledgement. They return once it is back (or
// its wait is over), so that the caller's next command is heard; the result is the
// acknowledgement's.
int CBoardReceiver::ResetReceiver() {
  Scope scope(channel_, __func__);
  // Without an acknowledgement there is no reboot to wait for, so the failure is returned at once.
  if (!Set(CommandLine("$PQVRS,RST"))) return 0;
  channel_.WaitRestart(waits_.commandMs);
  return 1;
}

int CBoardReceiver::InitializeReceiver(int mode) {
  Scope scope(channel_, __func__);
  // Same order as in ResetReceiver: the restart wait begins only after the command, here with the
  // mode as a decimal number, was acknowledged.
  if (!Set(CommandLine("$PQVRS,INI,%d", mode))) return 0;
  channel_.WaitRestart(waits_.commandMs);
  return 1;
}

int CBoardReceiver::SetDynamics(int dynamics) {
  Scope scope(channel_, __func__);
  return Set(CommandLine("$PQVRS,DYN,%d", dynamics));
}
