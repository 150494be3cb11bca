#pragma once
// The operations ombrel-ctl runs: every CGnssReceiver operation by its name, with its
// arguments and how its outputs print. The table works on any CGnssReceiver, so that the
// board receiver and the SiRF receiver share it.
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "receiver/GnssReceiver.h"
#include "tools/CtlArguments.h"

namespace tools {

// An output too large to hold as a JSON tree (the stations of a source table): printed
// after the other outputs, as one more member of the object, straight from its records.
struct StreamedOutput {
  std::string name;
  std::function<void(std::FILE*)> writeValue;  // writes the member's JSON value
};

struct CtlOptions {
  bool showSecrets = false;  // print PIN, login and password outputs in clear
  // Where an operation leaves its streamed outputs; without it, they go into `out`.
  std::vector<StreamedOutput>* streamed = nullptr;
};

struct Operation {
  std::string_view name;
  std::vector<Parameter> parameters;
  // Copies published records: ombrel-ctl waits for the next epoch first, so that the
  // values are live.
  bool waitsForEpoch = false;
  // Runs the operation; writes its outputs into `out`, named after its parameters, and
  // returns the operation's result.
  std::function<int(CGnssReceiver&, const Arguments&, nlohmann::ordered_json& out, const CtlOptions&)> run;
};

// In the order of CGnssReceiver's operations (Open and Close are ombrel-ctl's own steps).
const std::vector<Operation>& CtlOperations();
const Operation* FindOperation(std::string_view name);

}  // namespace tools
