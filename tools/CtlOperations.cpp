/*
 * Joins the runs that the subsystem files append into one operation table and finds entries by
 * name. The first call of CtlOperations builds the table and later calls return the same constant
 * vector, so a pointer from FindOperation stays valid while the program runs.
 */
#include "tools/CtlOperations.h"

#include "tools/CtlOperationBuilders.h"

namespace tools {
namespace {

// The runs of each subsystem, in the order the interface declares the operations.
std::vector<Operation> BuildTable() {
  using namespace ctl;
  std::vector<Operation> t;
  AddPositionOperations(t);
  AddBaseStationOperations(t);
  AddRecordingOperations(t);
  AddPortOperations(t);
  AddGnssOperations(t);
  AddDebugRecordingStateOperation(t);
  AddTimeToFixOperations(t);
  AddIdentityOperations(t);
  AddRtkOperations(t);
  AddA2DOperations(t);
  AddAntennaOperations(t);
  AddRestartOperations(t);
  AddRadioPowerOperations(t);
  AddModemSetupOperations(t);
  AddRtkModeOperations(t);
  AddRadioOperations(t);
  AddDirectIpOperations(t);
  AddModemOperations(t);
  AddNtripOperations(t);
  AddNmeaOutputOperation(t);
  AddSessionOperations(t);
  return t;
}

}  // namespace

const std::vector<Operation>& CtlOperations() {
  static const std::vector<Operation> table = BuildTable();
  return table;
}

const Operation* FindOperation(std::string_view name) {
  // The name must match exactly, case included; with two equal names only the first entry could be
  // found.
  for (const Operation& operation : CtlOperations()) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

}  // namespace tools
