// ombrel-decode: replays a capture of the receiver line through the receiver's own
// reader and decoders and prints one JSON line per published record.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/CommandLine.h"
#include "tools/BoardCaptureDecoder.h"
#include "tools/CaptureInput.h"
#include "tools/NmeaCaptureDecoder.h"
#include "tools/ReplyJson.h"
#include "tools/SirfCaptureDecoder.h"

namespace {

// Usage errors and unreadable input share status 2, so only the message tells them apart; 1 is
// left for output that cannot be written.
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;
constexpr int kExitOutputFailed = 1;

// The defaults describe a run without arguments: standard input, read as the board's line with CRs
// restored.
struct Options {
  std::string path = "-";
  bool raw = false;
  std::string receiver = "board";  // board, sirf or nmea
};

constexpr const char* kDescription =
    "Feeds a capture of the board receiver's line (NMEA 0183 and QVR replies) through the\n"
    "receiver's sentence reader and decoders, and prints one JSON object per line each\n"
    "time a record is published. FILE \"-\" or no FILE reads standard input. Leading\n"
    "lines that begin with \"#\" are skipped. A LF without CR is read as CR LF, as the\n"
    "receiver line sends it; --raw feeds the bytes unchanged.\n"
    "--receiver sirf (or --sirf) replays a capture of the basic GPS chip's line (SiRF\n"
    "binary frames and NMEA) through the SiRF receiver's reader and decoders instead; its\n"
    "bytes play unchanged. --receiver nmea replays a plain NMEA 0183 receiver's line (any\n"
    "talker, up to NMEA 4.11) through that receiver's reader: an epoch ends when the time\n"
    "of day changes or the receiver's cycle completes, with no epoch-complete sentence.";

// The records each receiver's replay prints, and the exit statuses.
std::string Notes() {
  // Built at run time because the reply kinds come from tools::ReplyKinds(): a kind added to that
  // table shows up in the help without a change here.
  std::string text =
      "Records (the value of \"record\"):\n"
      "  position     at each epoch-complete sentence ($PQVRR,VEC): latitude, longitude,\n"
      "               ellipsoidHeight, vectorX, vectorY, vectorZ, altitude, gpsWeek,\n"
      "               timeOfWeek, satellitesUsed, pdop, hdop, course, speed, glonassUsed,\n"
      "               fixMode, correctionAge, horizontalError, verticalError, utc\n"
      "  satellites   at the last GSV of a set: count, satellites [{id, elevation,\n"
      "               azimuth, snr, used}]\n";
  for (const tools::ReplyKindHelp& kind : tools::ReplyKinds()) {
    std::string name(kind.kind);
    // Pads short names to a 16-character column and leaves longer ones whole, since a bare resize
    // would cut them. "ack" gains 13 spaces; the extra space added below keeps even a long name
    // apart from its fields.
    if (name.size() < 16) name.resize(16, ' ');
    text += "  " + name + " " + std::string(kind.fields) + "\n";
  }
  text += "Records with --sirf:\n" + std::string(tools::kSirfRecordHelp);
  text +=
      "PINs and passwords print as \"***\" when set.\n"
      "\n"
      "Exit status: 0 at the end of the input, 2 when the input cannot be read, 1 when the\n"
      "output cannot be written.";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  platform::CommandLine line("ombrel-decode",
                             "Usage: ombrel-decode [--raw] [--receiver board|sirf|nmea] [--sirf] [FILE|-]",
                             kDescription);
  line.SetFooter(Notes());
  line.Flag("--raw", "feed the bytes unchanged (no CR restored before a lone LF)", options.raw);
  // The name is checked here because the choice of decoder further down treats whatever is neither
  // sirf nor nmea as the board.
  line.Value("--receiver", "board|sirf|nmea", "the receiver whose line the capture holds (default board)",
             [&options](const std::string& kind) {
               if (kind != "board" && kind != "sirf" && kind != "nmea")
                 platform::RejectOption("unknown receiver " + kind + ": board, sirf or nmea");
               options.receiver = kind;
             });
  // Writes the same field as --receiver, so the code after parsing has one setting to test.
  line.Flag("--sirf", "the same as --receiver sirf", [&options] { options.receiver = "sirf"; });
  // Words that are not options are kept for Remaining(), which is where the file name is taken
  // from.
  line.KeepOtherWords();
  // A status comes back when parsing has already settled the run, as --help does; without one the
  // program goes on.
  if (auto status = line.ParseAndReport(argc, argv)) return *status;
  if (line.Remaining().size() > 1) {
    std::fputs(line.Error("one input only").c_str(), stderr);
    return kExitUsage;
  }
  if (!line.Remaining().empty()) options.path = line.Remaining().front();

  std::string error;
  auto port = tools::OpenCapture(options.path, &error);
  if (!port) {
    std::fprintf(stderr, "ombrel-decode: cannot read %s: %s\n", options.path.c_str(), error.c_str());
    return kExitUnreadable;
  }
  // Has to be set before the first read. SiRF frames are binary: a byte 0x0A there can be data,
  // and a CR put in front of it would break the frame.
  if (!options.raw && options.receiver != "sirf") port->RestoreCrBeforeLf();
  // Exactly one decoder runs, because reading uses up the port. Each writes its lines to stdout
  // and returns its counts.
  const tools::DecodeCounts counts = options.receiver == "sirf"   ? tools::DecodeSirfCapture(*port, stdout)
                                     : options.receiver == "nmea" ? tools::DecodeNmeaCapture(*port, stdout)
                                                                  : tools::DecodeBoardCapture(*port, stdout);
  // Input that opens can still fail while being read, as a directory does, so this is checked
  // after the replay. It comes before the output check, so status 2 wins when both went wrong;
  // lines already printed stay printed.
  if (port->InputFailed()) {
    std::fprintf(stderr, "ombrel-decode: cannot read %s: %s\n", options.path.c_str(),
                 port->ErrorText().c_str());
    return kExitUnreadable;
  }
  if (counts.outputFailed) {
    std::fprintf(stderr, "ombrel-decode: cannot write the output: %s\n", std::strerror(errno));
    return kExitOutputFailed;
  }
  return 0;
}
