// CBoardReceiver: the published epoch data (position, satellites, observation info,
// A2D, time to fix) and the outputs that feed them.
#include <cmath>

#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"

using receiver::Put;

// The getters read the published records in state_ and send nothing, so they return whatever is
// held at that moment, while WaitForPositionUpdate waits on the channel for an epoch. The reset
// and enable methods open a Scope on the channel, send one command and return its result. A caller
// normally enables an output first, waits for an epoch and then reads.
int CBoardReceiver::WaitForPositionUpdate() { return channel_.WaitEpoch(); }

int CBoardReceiver::GetPosition(PositionRecord* out) {
  if (out == nullptr) return 0;
  *out = state_.published.position.Get();
  return 1;
}

// The count and the table come from one copied view, so they belong together. A null out still
// returns the count.
int CBoardReceiver::GetSatellites(SatelliteTable* out) {
  const receiver::SatelliteView view = state_.published.satellites.Get();
  if (out != nullptr) *out = view.satellites;
  return view.count;
}

// Takes the length of the position's vector, so components 3, 4 and 12 give 13. The result is
// always 1, since the address of a local is never null; it does not tell whether a position has
// arrived.
int CBoardReceiver::GetBaselineLength(float* metres) {
  PositionRecord position;
  const int result = GetPosition(&position);
  Put(metres, std::sqrt(position.vectorX * position.vectorX + position.vectorY * position.vectorY +
                        position.vectorZ * position.vectorZ));
  return result;
}

int CBoardReceiver::ResetObservationInfo() {
  Scope scope(channel_, __func__);
  return Set(receiver::CommandLine("$PQVRS,OBI,RST"));
}

int CBoardReceiver::EnableObservationInfoOutput(bool on) {
  Scope scope(channel_, __func__);
  return SetNmeaMessage(currentPort_, receiver::kNmeaObi, on, 1.0f);
}

int CBoardReceiver::GetObservationInfo(float* value, int* count) {
  const receiver::ObservationInfoRecord info = state_.published.observationInfo.Get();
  Put(value, info.value);
  Put(count, info.count);
  return 1;
}

int CBoardReceiver::GetTimeToFix() { return state_.published.timeToFix.Get(); }

int CBoardReceiver::EnableTimeToFixOutput() {
  Scope scope(channel_, __func__);
  return SetNmeaMessage(currentPort_, receiver::kNmeaWti, true, 1.0f);
}

// Each A2D getter takes its own copy of the record, so values from successive calls may belong to
// different updates.
int CBoardReceiver::GetA2DValid() { return state_.published.a2d.Get().valid; }
int CBoardReceiver::GetA2DFlag1() { return state_.published.a2d.Get().flag1; }
int CBoardReceiver::GetA2DFlag2() { return state_.published.a2d.Get().flag2; }

int CBoardReceiver::EnableA2DOutput() {
  Scope scope(channel_, __func__);
  return SetNmeaMessage(currentPort_, receiver::kNmeaA2d, true, 1.0f);
}
