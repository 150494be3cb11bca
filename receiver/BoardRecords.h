#pragma once
// What one of the board's sentences says, parsed without touching any receiver state
// (BoardParse.h); the apply step (Decoders.h) writes it into ReceiverState afterwards.
// A reply that changes only some values of a record the receiver keeps between replies
// (RTK, modem, NTRIP parameters, radio, NMEA output) carries just those values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "receiver/NmeaRecords.h"
#include "receiver/ReceiverRecords.h"
#include "receiver/ReplyRecords.h"

namespace receiver {

// The reply flags, one per reply record (ReceiverState raises them).
enum class ReplyFlag : uint8_t {
  kStationId,
  kRtk,  // CPD
  kModem,
  kDirectIp,
  kNtripParameters,
  kMountPoint,
  kSourceTable,
  kRadio,        // RDP
  kCurrentPort,  // PRT
  kBluetooth,
  kNmeaOutput,  // NMO
  kSbas,
  kGlonass,
  kGnssConfig,
  kElevationMask,  // PEM
  kAntennaHeight,
  kAntennaReduction,
  kOwnAntenna,
  kBaseFormats,
  kRawDataInterval,  // DRI
  kRecording,        // REC
  kDebugRecording,   // ATL
  kRawDataStorage,   // MEM
  kCurrentFile,      // FIL,CUR
  kNpt,
  kVersion,
  kCount
};
inline constexpr size_t kReplyFlagCount = static_cast<size_t>(ReplyFlag::kCount);

// The standard sentences the board sends (GGA, GLL, GSA, GSV, GST, VTG, ZDA), read by
// the NMEA parser that every receiver kind shares, as the board's line has always been
// read (nmea::FieldReading::kLenient).
struct BoardNmeaSentence {
  nmea::Record record;
};

// --- periodic proprietary sentences
struct VecSentence {  // the end of every epoch
  int32_t code = 0;   // the solution code
  double x = 0, y = 0, z = 0;
};
struct ObiSentence {
  ObservationInfoRecord info;
};
struct A2dSentence {
  A2DRecord antenna;
};
struct WtiSentence {
  int32_t timeToFix = 0;  // seconds
};

// --- replies
struct AckReply {
  uint8_t acknowledged = 0;  // ACK 1, NAK 0
};

// A reply that publishes one value under its flag: the flag goes down, the value is
// published, the flag goes up. `Flag` tells them apart and names the record.
template <ReplyFlag Flag, class Value>
struct ValueReply {
  Value value{};
};
using PrtReply = ValueReply<ReplyFlag::kCurrentPort, CurrentPortRecord>;
using BthReply = ValueReply<ReplyFlag::kBluetooth, TextField<kBluetoothSize>>;
using SbaReply = ValueReply<ReplyFlag::kSbas, uint8_t>;
using GloReply = ValueReply<ReplyFlag::kGlonass, uint8_t>;
using GnsCfgReply = ValueReply<ReplyFlag::kGnssConfig, int32_t>;
using PemReply = ValueReply<ReplyFlag::kElevationMask, int32_t>;
using AnhReply = ValueReply<ReplyFlag::kAntennaHeight, AntennaHeightRecord>;
using AnrReply = ValueReply<ReplyFlag::kAntennaReduction, int32_t>;
using AnpOwnReply = ValueReply<ReplyFlag::kOwnAntenna, TextField<kOwnAntennaSize>>;
using BasReply = ValueReply<ReplyFlag::kBaseFormats, BaseFormatsRecord>;
using StiReply = ValueReply<ReplyFlag::kStationId, TextField<kStationIdSize>>;
using DriReply = ValueReply<ReplyFlag::kRawDataInterval, double>;
using AtlReply = ValueReply<ReplyFlag::kDebugRecording, DebugRecordingRecord>;
using MemReply = ValueReply<ReplyFlag::kRawDataStorage, int32_t>;
using FilCurReply = ValueReply<ReplyFlag::kCurrentFile, TextField<kCurrentFileSize>>;
using NptReply = ValueReply<ReplyFlag::kNpt, NptRecord>;
using VersionBannerReply = ValueReply<ReplyFlag::kVersion, VersionRecord>;

struct RecReply {
  char answer = 0;  // Y or R recording, N or S stopped
};

struct CpdReply {
  enum class Kind : uint8_t { kOther, kMode, kBasePosition } kind = Kind::kOther;
  std::optional<int32_t> mode;    // RtkMode, when the word is known
  std::optional<int32_t> second;  // 0 to 3, when given
  double baseLatitude = 0, baseLongitude = 0, baseHeight = 0;
};

struct NmoReply {
  NmeaOutputTable entries{};  // the first `written` replace the kept table's
  size_t written = 0;
};

// The outcome word of a two-stage command: "OK", or "FAIL" with its cause ("FAIL,AUTH").
struct StatusWord {
  enum class Kind : uint8_t { kNone, kOk, kFail } kind = Kind::kNone;
  int32_t failure = 0;  // LinkFailure of a FAIL
};

struct NtrReply {
  enum class Kind : uint8_t { kStatus, kMountPoint, kSourceTable, kParameters } kind = Kind::kParameters;
  StatusWord status;
  TextField<kMountPointSize> mountPoint;
  // The table's text from the reply's first field on; a view of the sentence, so the
  // record is applied before the next sentence is framed. Empty when no table follows.
  std::string_view sourceTable;
  bool tableFollows = false;
  std::optional<TextField<kNtripAddressSize>> address;
  std::optional<int32_t> port;
  std::optional<TextField<kNtripLoginSize>> login;
  std::optional<TextField<kNtripPasswordSize>> password;
};

struct MdmReply {
  bool outcome = false;  // "INI": only the status word
  StatusWord status;
  int32_t state = 0;  // ModemState
  std::optional<TextField<kModemPowerSize>> power;
  std::optional<TextField<kModemPinSize>> pin;
  std::optional<TextField<kModemApnSize>> apn;
  std::optional<TextField<kModemLoginSize>> login;
  std::optional<TextField<kModemPasswordSize>> password;
  std::optional<TextField<kModemPhoneSize>> phone;
  std::optional<char> band, protocol, cbs, ipType, autoDial;
  bool rno = false;
  std::optional<int32_t> callResult;  // LinkFailure of RES
};

struct DipReply {
  DirectIpRecord directIp;
};

struct RdpReply {
  enum class Kind : uint8_t { kOther, kType, kParameters, kChannels } kind = Kind::kOther;
  int32_t port = 0, type = 0;
  int32_t power = 0, channel = 0, channelMode = 0, protocol = 0, speed = 0, sensitivity = 0;  // kParameters
  int32_t channelCount = 0;                                                                   // kChannels
};

using BoardRecord =
    std::variant<std::monostate, BoardNmeaSentence, VecSentence, ObiSentence, A2dSentence, WtiSentence,
                 AckReply, PrtReply, BthReply, SbaReply, GloReply, GnsCfgReply, PemReply, AnhReply, AnrReply,
                 AnpOwnReply, BasReply, StiReply, DriReply, AtlReply, MemReply, FilCurReply, NptReply,
                 VersionBannerReply, RecReply, CpdReply, NmoReply, NtrReply, MdmReply, DipReply, RdpReply>;

}  // namespace receiver
