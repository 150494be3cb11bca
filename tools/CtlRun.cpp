#include "tools/CtlRun.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "nmea/CNmeaReceiver.h"
#include "nmea/ReceiverKindProbe.h"
#include "platform/CommandLine.h"
#include "platform/PortAccess.h"
#include "platform/PortMap.h"
#include "platform/Text.h"
#include "receiver/BoardReceiver.h"
#include "receiver/LineLog.h"
#include "sirf/CSirfReceiver.h"
#include "tools/CtlOperations.h"

namespace tools {
namespace {

using json = nlohmann::ordered_json;

// An epoch signalled this soon may be one published before the wait began.
constexpr auto kStaleEpochWindow = std::chrono::milliseconds(50);
constexpr int kEpochsForSatellites = 10;

struct Settings {
  std::string port;
  bool list = false;
  bool debug = false;
  nmea::ReceiverKind kind = nmea::ReceiverKind::kAuto;
  CtlOptions options;
  std::optional<uint32_t> replyWaitMs;
  std::string operation;
  std::vector<std::string> arguments;
};

// The operations every receiver kind serves; the rest need the board's commands (or the
// chip's), which a receiver without that capability does not take.
bool ServesOperation(CGnssReceiver& rx, std::string_view name) {
  const uint32_t capabilities = rx.Capabilities();
  if (capabilities & (receiver::kCapabilityBoardProtocol | receiver::kCapabilityChipSettings)) return true;
  static constexpr std::string_view kAnyReceiver[] = {
      "WaitForPositionUpdate", "GetPosition",   "GetSatellites", "IsReaderRunning", "GetDeviceType",
      "SetDeviceType",         "GetOutputRate", "Reopen",        "QueryDescription"};
  for (std::string_view any : kAnyReceiver)
    if (name == any) return true;
  static constexpr std::string_view kLineRecording[] = {"SetRawDataStorage", "QueryRawDataStorage",
                                                        "QueryDebugRecording", "SetDebugRecording",
                                                        "QueryDebugRecordingState"};
  if (capabilities & receiver::kCapabilityLineRecording)
    for (std::string_view op : kLineRecording)
      if (name == op) return true;
  return false;
}

constexpr const char* kUsage =
    "Usage: ombrel-ctl [OPTIONS] --port PATH OPERATION [ARGUMENTS...]\n"
    "       ombrel-ctl --list | --help";

constexpr const char* kDescription =
    "Opens the receiver on the serial port PATH as the program opens it (the kind the line\n"
    "shows, or --receiver; for the board its baud-rate search and NMEA output switched\n"
    "on), runs one receiver operation by its name\n"
    "with its arguments given as text, prints one JSON object and closes the port\n"
    "without switching the output off:\n"
    "  {\"operation\":\"QueryElevationMask\",\"result\":1,\"degrees\":10}\n"
    "Outputs are named after the operation's parameters; an operation that copies\n"
    "published records (GetPosition, GetSatellites, ...) waits for the next epoch first.";

constexpr const char* kNotes =
    "Arguments: integer, number (decimal), bool (1/0, on/off, true/false, yes/no), text.\n"
    "A secret argument (PIN, login, password) given as \"-\" is read as one line from\n"
    "standard input, so that it does not show in the process list.\n"
    "\n"
    "Exit status: 0 when the operation's result is non-zero, 1 when it is 0 or no\n"
    "receiver answered, 2 on bad usage.";

void DescribeOptions(platform::CommandLine& line, Settings& settings) {
  line.SetOptionsHeading("Options (before OPERATION; everything after it is its arguments):");
  line.SetFooter(kNotes);
  line.Value("--port", "PATH", "the receiver's serial port (a device path or COMn:)", settings.port);
  line.Value("--receiver", "KIND",
             "auto (the default): listen at each rate before anything is sent\n"
             "and open what the line shows; a line that shows nothing is asked\n"
             "as the board is. board, sirf or nmea open that kind only. A plain\n"
             "NMEA 0183 receiver (nmea) is only listened to: GetPosition,\n"
             "GetSatellites and the like work; the board's operations fail",
             [&settings](const std::string& word) {
               const auto kind = nmea::ParseReceiverKind(word);
               if (!kind)
                 platform::RejectOption("--receiver " + word + ": expected auto, board, sirf or nmea");
               settings.kind = *kind;
             });
  line.Flag("--sirf",
            "the same as --receiver sirf: the basic GPS chip (SiRF binary); its\n"
            "Open finds the chip's rate, switches it to SiRF binary at 57600;\n"
            "Close leaves it in NMEA at 9600",
            [&settings] { settings.kind = nmea::ReceiverKind::kSirf; });
  line.Flag("--list", "every operation with its arguments (name:kind)", settings.list);
  line.Flag("--show-secrets", "print PIN, login and password outputs in clear (masked otherwise)",
            settings.options.showSecrets);
  line.Value("--reply-wait", "MS", "wait at most MS for each reply instead of the receiver's limits",
             [&settings](const std::string& text) {
               uint32_t ms = 0;
               const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
               if (text.empty() || error != std::errc() || end != text.data() + text.size() || ms == 0)
                 platform::RejectOption("--reply-wait: \"" + text + "\" is not a number of milliseconds");
               settings.replyWaitMs = ms;
             });
  line.Flag("--debug", "log every line sent and received to standard error (secrets masked)", settings.debug);
  // Each operation is a subcommand; every word after it is one of its arguments, even
  // one that starts with "-" (a negative number).
  for (const Operation& operation : CtlOperations()) {
    CLI::App* word = line.App().add_subcommand(std::string(operation.name));
    word->set_help_flag();
    word->prefix_command();
  }
  line.KeepOtherWords();
}

void PrintList(std::FILE* out) {
  for (const Operation& operation : CtlOperations()) {
    std::string line(operation.name);
    for (const Parameter& parameter : operation.parameters) line += " " + DescribeParameter(parameter);
    if (operation.waitsForEpoch) line += "   (waits for the next epoch)";
    std::fprintf(out, "%s\n", line.c_str());
  }
}

// Options come first, then the operation and its arguments. Nothing when the run ends
// here, with its status in *status (after the help, or a bad command line).
std::optional<Settings> ParseCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                                         int* status) {
  Settings settings;
  platform::CommandLine line("ombrel-ctl", kUsage, kDescription);
  DescribeOptions(line, settings);
  const auto outcome = line.Parse(args);
  std::fputs(outcome.out.c_str(), out);
  std::fputs(outcome.err.c_str(), err);
  if (outcome.status) {
    *status = *outcome.status;
    return std::nullopt;
  }
  for (const CLI::App* word : line.App().get_subcommands()) {
    settings.operation = word->get_name();
    settings.arguments = word->remaining();
  }
  if (!line.Remaining().empty()) settings.operation = line.Remaining().front();
  return settings;
}

// ReadSecretLine is handed to ParseArguments as a function without parameters, so the stream
// reaches it through this variable. RunCtl sets it before parsing; the caller of RunCtl still owns
// and closes the stream.
std::FILE* secretInput = nullptr;

std::optional<std::string> ReadSecretLine() {
  if (secretInput == nullptr) return std::nullopt;
  char buffer[1024];
  if (std::fgets(buffer, sizeof buffer, secretInput) == nullptr) return std::nullopt;
  // Only the line ending is removed. An empty line therefore gives an empty secret, while the end
  // of the input gives no value at all.
  std::string line(buffer);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void Print(std::FILE* out, const json& object, const std::vector<StreamedOutput>& streamed = {}) {
  std::string text = object.dump(-1, ' ', false, json::error_handler_t::replace);
  if (!streamed.empty() && text.size() >= 2 && text.back() == '}') {
    // The streamed members go in before the object's closing brace.
    text.pop_back();
    std::fputs(text.c_str(), out);
    bool first = text == "{";
    for (const StreamedOutput& output : streamed) {
      std::fprintf(out, "%s%s:", first ? "" : ",", json(output.name).dump().c_str());
      output.writeValue(out);
      first = false;
    }
    std::fputs("}\n", out);
  } else {
    std::fprintf(out, "%s\n", text.c_str());
  }
  std::fflush(out);
}

// Waits for an epoch published after this call began: a signal that comes at once may
// be left over from an epoch before it, so then one more is awaited.
bool WaitForFreshEpoch(CGnssReceiver& receiver) {
  const auto start = std::chrono::steady_clock::now();
  if (!receiver.WaitForPositionUpdate()) return false;
  // With the window of 50 ms, a first signal after 10 ms leads to a second wait that decides the
  // outcome, while one after 400 ms is accepted at once.
  if (std::chrono::steady_clock::now() - start >= kStaleEpochWindow) return true;
  return receiver.WaitForPositionUpdate() != 0;
}

}  // namespace

int RunCtl(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, std::FILE* in) {
  int status = kCtlExitUsage;
  const auto settings = ParseCommandLine(args, out, err, &status);
  if (!settings) return status;
  if (settings->list) {
    PrintList(out);
    return kCtlExitSuccess;
  }
  if (settings->operation.empty()) {
    std::fputs("ombrel-ctl: no operation given (ombrel-ctl --list shows them, --help the usage)\n", err);
    return kCtlExitUsage;
  }
  const Operation* operation = FindOperation(settings->operation);
  if (operation == nullptr) {
    std::fprintf(err, "ombrel-ctl: unknown operation \"%s\" (ombrel-ctl --list shows them)\n",
                 settings->operation.c_str());
    return kCtlExitUsage;
  }
  secretInput = in;
  std::string error;
  const auto arguments = ParseArguments(operation->parameters, settings->arguments, ReadSecretLine, &error);
  if (!arguments) {
    std::string usage(operation->name);
    for (const Parameter& parameter : operation->parameters) usage += " " + DescribeParameter(parameter);
    std::fprintf(err, "ombrel-ctl: %s: %s\nusage: ombrel-ctl --port PATH %s\n", operation->name.data(),
                 error.c_str(), usage.c_str());
    return kCtlExitUsage;
  }
  if (settings->port.empty()) {
    std::fputs("ombrel-ctl: --port PATH is needed to reach a receiver\n", err);
    return kCtlExitUsage;
  }

  std::unique_ptr<CGnssReceiver> owned;
  CBoardReceiver* board = nullptr;
  receiver::LineLog lineLog = settings->debug ? receiver::LineLog::ToStream(err) : receiver::LineLog();
  nmea::ReceiverKind kind = settings->kind;
  uint32_t firstRate = 0;
  if (kind == nmea::ReceiverKind::kAuto) {
    // Listen before asking; a board whose output is off says nothing until asked.
    const nmea::ProbeResult probe = nmea::ProbeReceiverKind(platform::Utf8ToWide(settings->port), 0);
    kind = probe.kind == nmea::ReceiverKind::kAuto ? nmea::ReceiverKind::kBoard : probe.kind;
    firstRate = probe.rate;
  }
  if (kind == nmea::ReceiverKind::kNmea) {
    auto plain = std::make_unique<CNmeaReceiver>();
    plain->SetFirstRate(firstRate);
    if (settings->debug) std::fputs("ombrel-ctl: --debug logs the board receiver's lines only\n", err);
    owned = std::move(plain);
  } else if (kind == nmea::ReceiverKind::kSirf) {
    auto chip = std::make_unique<CSirfReceiver>();
    if (settings->replyWaitMs) {
      SirfTimings timings;
      timings.answerWaitMs = timings.navigationParametersWaitMs = *settings->replyWaitMs;
      chip->SetTimings(timings);
    }
    if (settings->debug) std::fputs("ombrel-ctl: --debug logs the board receiver's lines only\n", err);
    owned = std::move(chip);
  } else {
    auto boardReceiver = std::make_unique<CBoardReceiver>();
    boardReceiver->SetFirstRate(firstRate);
    if (settings->replyWaitMs)
      boardReceiver->SetWaits(receiver::CommandWaits::AllReplies(*settings->replyWaitMs));
    if (settings->debug) boardReceiver->SetLineLog(&lineLog);
    board = boardReceiver.get();
    owned = std::move(boardReceiver);
  }
  CGnssReceiver& rx = *owned;

  json object;
  object["operation"] = std::string(operation->name);
  if (!rx.Open(platform::Utf8ToWide(settings->port).c_str())) {
    rx.Close();
    object["result"] = 0;
    const auto problem =
        platform::PortAccessProblem(platform::ResolvePortPath(platform::Utf8ToWide(settings->port)));
    object["error"] = "no receiver answered on " + settings->port + (problem ? ": " + *problem : "");
    Print(out, object);
    std::fprintf(err, "ombrel-ctl: %s\n", object["error"].get<std::string>().c_str());
    return kCtlExitFailure;
  }
  if (!ServesOperation(rx, operation->name)) {
    rx.Close();
    object["result"] = 0;
    object["error"] = std::string(operation->name) +
                      " needs the survey board's commands, which this receiver does not take";
    Print(out, object);
    std::fprintf(err, "ombrel-ctl: %s needs the survey board's commands, which this receiver does not take\n",
                 std::string(operation->name).c_str());
    return kCtlExitFailure;
  }
  if (operation->waitsForEpoch && !WaitForFreshEpoch(rx)) {
    std::fputs("ombrel-ctl: no epoch arrived in time; the values shown may be old\n", err);
  }
  // Many plain receivers send their satellites every few epochs only: wait for the first set.
  if (operation->name == "GetSatellites") {
    SatelliteTable table{};
    for (int epoch = 0; epoch < kEpochsForSatellites && rx.GetSatellites(&table) == 0; ++epoch)
      if (!rx.WaitForPositionUpdate()) break;
  }
  json outputs = json::object();
  std::vector<StreamedOutput> streamed;
  CtlOptions options = settings->options;
  options.streamed = &streamed;
  const int result = operation->run(rx, *arguments, outputs, options);
  object["result"] = result;
  object.update(outputs);
  rx.Close();
  if (board) board->SetLineLog(nullptr);
  Print(out, object, streamed);
  return result != 0 ? kCtlExitSuccess : kCtlExitFailure;
}

}  // namespace tools
