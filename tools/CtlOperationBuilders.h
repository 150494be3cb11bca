#pragma once
// What the subsystem files of ombrel-ctl's operation table share: the common shapes of
// an operation (no arguments, one argument, one output, ...) and how values print.
#include <string>
#include <string_view>
#include <vector>

#include "tools/CtlOperations.h"

namespace tools::ctl {

using json = nlohmann::ordered_json;
using R = CGnssReceiver;
constexpr ArgKind kInt = ArgKind::Integer;
constexpr ArgKind kNumber = ArgKind::Number;
constexpr ArgKind kBool = ArgKind::Bool;
constexpr ArgKind kText = ArgKind::Text;
constexpr ArgKind kSecret = ArgKind::Secret;

std::string Utf8(const std::wstring& text);
// A float as the double of its shortest decimal form, so that 99.9f prints as 99.9.
double Shortest(float value);
// A PIN, login or password output: masked unless the caller asked to see it; an empty
// value stays empty.
void PutSecret(json& out, const char* key, const std::wstring& value, const CtlOptions& options);

Operation NoArguments(std::string_view name, int (R::*f)(), bool waitsForEpoch = false);
Operation OneBool(std::string_view name, std::string_view parameter, int (R::*f)(bool));
Operation OneInt(std::string_view name, std::string_view parameter, int (R::*f)(int));
Operation OneNumber(std::string_view name, std::string_view parameter, int (R::*f)(double));
Operation OneText(std::string_view name, std::string_view parameter, int (R::*f)(const wchar_t*));
Operation IntOut(std::string_view name, const char* output, int (R::*f)(int*));
Operation BoolOut(std::string_view name, const char* output, int (R::*f)(bool*));
Operation NumberOut(std::string_view name, const char* output, int (R::*f)(double*));
Operation TextOut(std::string_view name, const char* output, int (R::*f)(std::wstring*));
// A port argument with one integer output.
Operation PortIntOut(std::string_view name, const char* output, int (R::*f)(int, int*));
// StartOccupation and EndOccupation: a type, a name and a description.
Operation Occupation(std::string_view name, int (R::*f)(int, const wchar_t*, const wchar_t*));
// A result that is the value itself (GetTimeToFix, the A2D flags, ...).
Operation ValueResult(std::string_view name, int (R::*f)(), bool waitsForEpoch);

// The runs of the table, each appended in the interface's order. The interface
// interleaves the subsystems, so one subsystem's file holds several runs.
// CtlFixOperations.cpp
void AddPositionOperations(std::vector<Operation>& t);
void AddTimeToFixOperations(std::vector<Operation>& t);
void AddA2DOperations(std::vector<Operation>& t);
// CtlRtkOperations.cpp
void AddBaseStationOperations(std::vector<Operation>& t);
void AddRtkOperations(std::vector<Operation>& t);
void AddRtkModeOperations(std::vector<Operation>& t);
// CtlRecordingOperations.cpp
void AddRecordingOperations(std::vector<Operation>& t);
void AddDebugRecordingStateOperation(std::vector<Operation>& t);
// CtlPortOperations.cpp
void AddPortOperations(std::vector<Operation>& t);
void AddNmeaOutputOperation(std::vector<Operation>& t);
// CtlGnssOperations.cpp
void AddGnssOperations(std::vector<Operation>& t);
void AddIdentityOperations(std::vector<Operation>& t);
void AddAntennaOperations(std::vector<Operation>& t);
void AddRestartOperations(std::vector<Operation>& t);
void AddSessionOperations(std::vector<Operation>& t);
// CtlLinkOperations.cpp
void AddRadioPowerOperations(std::vector<Operation>& t);
void AddModemSetupOperations(std::vector<Operation>& t);
void AddRadioOperations(std::vector<Operation>& t);
void AddDirectIpOperations(std::vector<Operation>& t);
void AddModemOperations(std::vector<Operation>& t);
void AddNtripOperations(std::vector<Operation>& t);

}  // namespace tools::ctl
