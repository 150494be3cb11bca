/*
 * Hands reply texts straight to the dispatcher and compares the published records, reply flags,
 * status and acknowledgement that result. Send clears the reply state and adds a correct checksum;
 * tests that need a wrong checksum, a flag left standing or a text without a checksum call the
 * dispatcher themselves. The framing reader is bypassed, so no bytes come from the port. One
 * ReceiverState lives through a whole test, and several expectations rest on values an earlier
 * reply left, so the order of the replies matters. The last test uses no receiver and checks how
 * TextField shortens text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReceiverTestSupport.h"

namespace receiver {
namespace {

using fixtures::DispatchText;
using fixtures::WithChecksum;

class ReplyDecoders : public ::testing::Test {
 protected:
  // Sends each reply (checksum added) after clearing the flags, as a command would.
  void Send(std::string_view body) {
    // Without this, a flag raised by an earlier case could pass for this reply's own. Published
    // records and the recording-stopped mark survive the clearing, and several tests count on
    // that.
    state.ClearReplyState();
    // The type is taken from the first ten characters, such as "$PQVRR,ANP", so a second word like
    // OWN plays no part in choosing it.
    DispatchText(state, WithChecksum(body));
  }
  bool Arrived(ReplyFlag flag) const { return state.ReplyArrived(flag); }

  // Declared before state, which is given its address: members are built in this order and
  // destroyed in reverse, so the port outlives its user.
  ReplayPort port{""};
  ReceiverState state{&port};
};

// One reply, the flag it must raise, and what its record must then hold.
struct ReplyCase {
  // An owning string, because the own-antenna case joins its text at run time and a view of that
  // temporary would dangle.
  std::string body;
  ReplyFlag flag;
  std::function<void(ReceiverState&)> check;
};

// The rows run in order on one state, and some check what an earlier row left behind: the POS row
// expects the mode from the MOD row, and the CHT row the channel from the PAR row before it.
// Insert or move rows with that in mind. The first row also shows a cut: of ABCDEF the station id
// keeps four characters.
TEST_F(ReplyDecoders, EachReplyFillsItsRecordAndRaisesItsFlag) {
  const ReplyCase cases[] = {
      {"$PQVRR,STI,ABCDEF", ReplyFlag::kStationId,
       [](ReceiverState& s) { EXPECT_EQ(s.published.stationId.Get(), "ABCD"); }},
      {"$PQVRR,CPD,MOD,ROV,2", ReplyFlag::kRtk,
       [](ReceiverState& s) {
         EXPECT_EQ(s.published.rtk.Get().mode, kRtkRover);
         EXPECT_EQ(s.published.rtk.Get().second, 2);
       }},
      {"$PQVRR,CPD,POS,3330.0000000,S,15115.0000000,E,20.125", ReplyFlag::kRtk,
       [](ReceiverState& s) {
         const RtkRecord rtk = s.published.rtk.Get();
         // The reply gives degrees and minutes: 3330.0 is 33 + 30/60 = 33.5, negative for S, and
         // 15115.0 is 151 + 15/60 = 151.25, positive for E.
         EXPECT_DOUBLE_EQ(rtk.baseLatitude, -33.5);
         EXPECT_DOUBLE_EQ(rtk.baseLongitude, 151.25);
         EXPECT_DOUBLE_EQ(rtk.baseHeight, 20.125);
         EXPECT_EQ(rtk.mode, kRtkRover);  // from the earlier MOD reply
       }},
      {"$PQVRR,PRT,C,7", ReplyFlag::kCurrentPort,
       [](ReceiverState& s) {
         EXPECT_EQ(s.published.currentPort.Get(), (CurrentPortRecord{kPortC, 7}));
       }},
      {"$PQVRR,PRT,G,x", ReplyFlag::kCurrentPort,
       [](ReceiverState& s) {
         // G is not a known port letter and x is not a digit, so both fall back, to port A and
         // code 5, and the flag still goes up.
         EXPECT_EQ(s.published.currentPort.Get(), (CurrentPortRecord{kPortA, 5}));
       }},
      {"$PQVRR,BTH,PRT,COM5", ReplyFlag::kBluetooth,
       [](ReceiverState& s) { EXPECT_EQ(s.published.bluetooth.Get(), "COM5"); }},
      {"$PQVRR,BTH,NAM,Phone,PRT,BTPORT12", ReplyFlag::kBluetooth,
       [](ReceiverState& s) { EXPECT_EQ(s.published.bluetooth.Get(), "BTPOR"); }},
      {"$PQVRR,SBA,ON", ReplyFlag::kSbas, [](ReceiverState& s) { EXPECT_EQ(s.published.sbas.Get(), 1); }},
      {"$PQVRR,SBA,OFF", ReplyFlag::kSbas, [](ReceiverState& s) { EXPECT_EQ(s.published.sbas.Get(), 0); }},
      {"$PQVRR,GLO,ON", ReplyFlag::kGlonass,
       [](ReceiverState& s) { EXPECT_EQ(s.published.glonass.Get(), 1); }},
      {"$PQVRR,GNS,CFG,3", ReplyFlag::kGnssConfig,
       [](ReceiverState& s) { EXPECT_EQ(s.published.gnssConfig.Get(), 3); }},
      {"$PQVRR,PEM,15", ReplyFlag::kElevationMask,
       [](ReceiverState& s) { EXPECT_EQ(s.published.elevationMask.Get(), 15); }},
      {"$PQVRR,ANH,2.135,V", ReplyFlag::kAntennaHeight,
       [](ReceiverState& s) {
         // The record holds the mode before the height, the reverse of the reply: 0 is vertical,
         // 2.135 the height.
         EXPECT_EQ(s.published.antennaHeight.Get(), (AntennaHeightRecord{0, 2.135}));
       }},
      // Ten metres or more read whole, and the mode after them stays in place.
      {"$PQVRR,ANH,12.5,S", ReplyFlag::kAntennaHeight,
       [](ReceiverState& s) {
         EXPECT_EQ(s.published.antennaHeight.Get(), (AntennaHeightRecord{1, 12.5}));
       }},
      {"$PQVRR,ANR,ARP", ReplyFlag::kAntennaReduction,
       [](ReceiverState& s) { EXPECT_EQ(s.published.antennaReduction.Get(), kAntennaReductionArp); }},
      {"$PQVRR,ANR,XYZ", ReplyFlag::kAntennaReduction,
       [](ReceiverState& s) { EXPECT_EQ(s.published.antennaReduction.Get(), kAntennaReductionOn); }},
      {"$PQVRR,ANP,OWN," + std::string(40, 'M'), ReplyFlag::kOwnAntenna,
       [](ReceiverState& s) { EXPECT_EQ(s.published.ownAntenna.Get(), std::string(31, 'M')); }},
      {"$PQVRR,BAS,B,CMR", ReplyFlag::kBaseFormats,
       [](ReceiverState& s) {
         // With one port and format in the reply, the second pair stays at zero.
         EXPECT_EQ(s.published.baseFormats.Get(), (BaseFormatsRecord{kPortB, kBaseFormatCmr, 0, 0}));
       }},
      {"$PQVRR,BAS,A,RT2,D,ATM", ReplyFlag::kBaseFormats,
       [](ReceiverState& s) {
         EXPECT_EQ(s.published.baseFormats.Get(),
                   (BaseFormatsRecord{kPortA, kBaseFormatRt2, kPortD, kBaseFormatAtm}));
       }},
      {"$PQVRR,DRI,0.50", ReplyFlag::kRawDataInterval,
       [](ReceiverState& s) { EXPECT_DOUBLE_EQ(s.published.rawDataInterval.Get(), 0.5); }},
      {"$PQVRR,DRI,3600.25", ReplyFlag::kRawDataInterval,
       [](ReceiverState& s) { EXPECT_DOUBLE_EQ(s.published.rawDataInterval.Get(), 3600.25); }},
      {"$PQVRR,ATL,ON,3,REC", ReplyFlag::kDebugRecording,
       [](ReceiverState& s) {
         // The last 1 comes from the R that REC begins with; STOP in the next row gives 0.
         EXPECT_EQ(s.published.debugRecording.Get(), (DebugRecordingRecord{1, 3, 1}));
       }},
      {"$PQVRR,ATL,OFF,-2,STOP", ReplyFlag::kDebugRecording,
       [](ReceiverState& s) {
         EXPECT_EQ(s.published.debugRecording.Get(), (DebugRecordingRecord{0, -2, 0}));
       }},
      {"$PQVRR,MEM,1", ReplyFlag::kRawDataStorage,
       [](ReceiverState& s) { EXPECT_EQ(s.published.rawDataStorage.Get(), 1); }},
      {"$PQVRR,FIL,CUR,LOG0001.DAT", ReplyFlag::kCurrentFile,
       [](ReceiverState& s) { EXPECT_EQ(s.published.currentFile.Get(), "LOG0001.DAT"); }},
      {"$PQVRR,NPT,0,5", ReplyFlag::kNpt,
       [](ReceiverState& s) {
         // The 5 is stored as 1, since only zero or non-zero is kept.
         EXPECT_EQ(s.published.npt.Get(), (NptRecord{0, 1}));
       }},
      {"$PQVRR,DIP,RIP,10.0.0.1,PRT,9000", ReplyFlag::kDirectIp,
       [](ReceiverState& s) {
         const DirectIpRecord dip = s.published.directIp.Get();
         EXPECT_EQ(dip.address, "10.0.0.1");
         EXPECT_EQ(dip.port, 9000);
         // No earlier row has sent a login, so the field must still be empty.
         EXPECT_TRUE(dip.login.Empty());
       }},
      {"$PQVRR,DIP,RIP,example.org,PRT,65000,LGN,user,PWD,secret", ReplyFlag::kDirectIp,
       [](ReceiverState& s) {
         const DirectIpRecord dip = s.published.directIp.Get();
         EXPECT_EQ(dip.address, "example.org");
         // 65000 is above 32767, so a signed 16-bit port field would fail here.
         EXPECT_EQ(dip.port, 65000);
         EXPECT_EQ(dip.login, "user");
         EXPECT_EQ(dip.password, "secret");
       }},
      {"$PQVRR,RDP,PAR,D,MDL,ON,12,MAN,1,9600,HIG", ReplyFlag::kRadio,
       [](ReceiverState& s) {
         const RadioRecord r = s.published.radio.Get();
         EXPECT_EQ(r.port, kPortD);
         EXPECT_EQ(r.type, kRadioMdl);
         EXPECT_EQ(r.power, kRadioPowerOn);
         EXPECT_EQ(r.channel, 12);
         EXPECT_EQ(r.channelMode, kRadioChannelManual);
         // The protocol digit is read in the light of the radio type: 1 means
         // kRadioProtocolMdlDigit1 for an MDL radio and kRadioProtocolDigit1 for the PDL radio in
         // the next row.
         EXPECT_EQ(r.protocol, kRadioProtocolMdlDigit1);
         EXPECT_EQ(r.speed, kRadioSpeed9600);
         EXPECT_EQ(r.sensitivity, kRadioSensitivityHigh);
       }},
      {"$PQVRR,RDP,PAR,B,PDL,OFF,3,AUT,1,19200,XXX", ReplyFlag::kRadio,
       [](ReceiverState& s) {
         const RadioRecord r = s.published.radio.Get();
         EXPECT_EQ(r.port, kPortB);
         EXPECT_EQ(r.power, kRadioPowerOff);
         EXPECT_EQ(r.channelMode, kRadioChannelAuto);
         EXPECT_EQ(r.protocol, kRadioProtocolDigit1);  // digit 1 of a radio other than MDL
         EXPECT_EQ(r.speed, kRadioSpeed19200);
         // XXX is no known sensitivity word and falls back to low.
         EXPECT_EQ(r.sensitivity, kRadioSensitivityLow);
       }},
      {"$PQVRR,RDP,CHT,F,UNKNOWN,40", ReplyFlag::kRadio,
       [](ReceiverState& s) {
         const RadioRecord r = s.published.radio.Get();
         EXPECT_EQ(r.port, kPortF);
         EXPECT_EQ(r.type, kRadioNone);  // UNKNOWN counts as other in a channel table
         EXPECT_EQ(r.channelCount, 40);
         EXPECT_EQ(r.channel, 3);  // kept from the PAR reply before
       }},
      {"$PQVRR,RDP,TYP,C,UNKNOWN", ReplyFlag::kRadio,
       [](ReceiverState& s) {
         // The expected port is A, neither the C in this reply nor the F left by the CHT row.
         // UNKNOWN has its own code here, unlike in the channel table.
         EXPECT_EQ(s.published.radio.Get().port, kPortA);
         EXPECT_EQ(s.published.radio.Get().type, kRadioUnknown);
       }},
  };
  for (const ReplyCase& c : cases) {
    Send(c.body);
    // A failed expectation does not stop the loop, and the reply text in the message tells which
    // row it was.
    EXPECT_TRUE(Arrived(c.flag)) << c.body;
    c.check(state);
  }
}

TEST_F(ReplyDecoders, ABadChecksumChangesNothingAndRaisesNoFlag) {
  // Sets a known value first, so that an unchanged record can be told from one never written.
  Send("$PQVRR,PEM,10");
  state.ClearReplyState();
  // The right checksum of this text is 0D, so 00 must be refused and the 10 from before must stay.
  DispatchText(state, "$PQVRR,PEM,20*00\r\n");
  EXPECT_FALSE(Arrived(ReplyFlag::kElevationMask));
  EXPECT_EQ(state.published.elevationMask.Get(), 10);
}

// The replies are dispatched without Send, so the flag from the first one is still up when the
// second arrives. The parser is given no state, so the flag is lowered outside it, and a refused
// checksum does not prevent that.
TEST_F(ReplyDecoders, OwnAntennaFlagGoesDownEvenOnABadChecksum) {
  DispatchText(state, WithChecksum("$PQVRR,ANP,OWN,ANT1"));
  // An assertion, since seeing the flag down later proves nothing unless it was up here.
  ASSERT_TRUE(Arrived(ReplyFlag::kOwnAntenna));
  DispatchText(state, "$PQVRR,ANP,OWN,ANT2*00\r\n");
  EXPECT_FALSE(Arrived(ReplyFlag::kOwnAntenna));
  EXPECT_EQ(state.published.ownAntenna.Get(), "ANT1");
}

// The right checksums would be 32 for ACK and 3F for NAK; both are sent with 00 and must still
// take effect.
TEST_F(ReplyDecoders, AckAndNakAreNeverChecksumTested) {
  DispatchText(state, "$PQVRR,ACK*00\r\n");
  EXPECT_EQ(state.Acknowledgement(), 1);
  DispatchText(state, "$PQVRR,NAK*00\r\n");
  EXPECT_EQ(state.Acknowledgement(), 0);
}

TEST_F(ReplyDecoders, RecordingStoppedStaysUntilCleared) {
  Send("$PQVRR,REC,Y");
  EXPECT_EQ(state.published.recording.Get(), 1);
  EXPECT_FALSE(state.RecordingStopped());
  Send("$PQVRR,REC,S");
  EXPECT_EQ(state.published.recording.Get(), 0);
  EXPECT_TRUE(state.RecordingStopped());
  // Send also clears the reply state, so the mark outlives that as well as the Y; only
  // ClearRecordingStopped takes it away.
  Send("$PQVRR,REC,Y");
  EXPECT_TRUE(state.RecordingStopped());  // a later Y does not clear it
  state.ClearRecordingStopped();
  EXPECT_FALSE(state.RecordingStopped());
}

TEST_F(ReplyDecoders, NmeaOutputKeepsEntriesAfterTheLastOneWritten) {
  // Fills rows 0 to 4, so the shorter second reply has older rows to leave alone.
  Send("$PQVRR,NMO,A,5,1.00,5,GGA,1.00,GSA,0.50,GSV,5.00,ZDA,1.00,VTG,0.20");
  // Two of the four counted pairs are stored, and they move up: RMC goes to row 0 and GST to row
  // 1, not to the places they had in the reply.
  Send("$PQVRR,NMO,A,5,1.00,4,VEC,1.00,RMC,2.00,XYZ,1.00,GST,10.00");  // VEC and XYZ skipped but counted
  const NmeaOutputTable table = state.published.nmeaOutput.Get();
  EXPECT_EQ(table[0], (NmeaOutputEntry{kNmeaRmc, 2.0f}));
  EXPECT_EQ(table[1], (NmeaOutputEntry{kNmeaGst, 10.0f}));
  EXPECT_EQ(table[2], (NmeaOutputEntry{kNmeaGsv, 5.0f}));  // from the first reply
  EXPECT_EQ(table[3], (NmeaOutputEntry{kNmeaZda, 1.0f}));
  EXPECT_EQ(table[4], (NmeaOutputEntry{kNmeaVtg, 0.2f}));
  // A count larger than the list: the "*" ends it.
  Send("$PQVRR,NMO,A,5,1.00,99,GLL,1.00");
  EXPECT_EQ(state.published.nmeaOutput.Get()[0], (NmeaOutputEntry{kNmeaGll, 1.0f}));
  // Only row 0 was rewritten, so row 1 still has GST from the second reply.
  EXPECT_EQ(state.published.nmeaOutput.Get()[1], (NmeaOutputEntry{kNmeaGst, 10.0f}));
}

TEST_F(ReplyDecoders, ModemRepliesKeepAbsentKeysAndInitOnlySetsTheStatus) {
  Send(
      "$PQVRR,MDM,ON,PWR,ON,PIN,1234,BND,9,PTC,1,CBS,0,APN,internet,LGN,me,PWD,pw,IPT,1,PHN,+4912345,ADL,Y,"
      "RNO,7");
  ASSERT_TRUE(Arrived(ReplyFlag::kModem));
  ModemRecord modem = state.published.modem.Get();
  EXPECT_EQ(modem.state, kModemOn);
  EXPECT_EQ(modem.pin, "1234");
  EXPECT_EQ(modem.apn, "internet");
  EXPECT_EQ(modem.phone, "+4912345");
  // Protocol, band and auto-dial are kept as the characters received, hence '1' and not 1.
  EXPECT_EQ(modem.protocol, '1');
  EXPECT_EQ(modem.band, '9');
  EXPECT_EQ(modem.autoDial, 'Y');

  Send("$PQVRR,MDM,DIALING,APN," + std::string(50, 'a'));
  modem = state.published.modem.Get();
  EXPECT_EQ(modem.state, kModemDialing);
  EXPECT_EQ(modem.pin, "1234");  // no PIN key: the previous PIN stays
  // The access point name is cut from 50 characters to 32.
  EXPECT_EQ(modem.apn, std::string(32, 'a'));

  Send("$PQVRR,MDM,INI,OK");
  EXPECT_EQ(state.Status(), 1);
  // An INI reply reports an outcome through Status and is no modem record: the modem flag stays
  // down, and the whole record must equal the copy taken before it.
  EXPECT_FALSE(Arrived(ReplyFlag::kModem));
  EXPECT_EQ(state.published.modem.Get(), modem);
  Send("$PQVRR,MDM,INI,FAIL");
  EXPECT_EQ(state.Status(), 0);

  // NONE and a word that is not known both end as kModemNone.
  for (const char* word : {"NONE", "BOGUS"}) {
    Send(std::string("$PQVRR,MDM,") + word);
    EXPECT_EQ(state.published.modem.Get().state, kModemNone) << word;
  }
}

// The word after NTR decides what the reply is: connection parameters, an outcome for Status, or a
// mount point with a flag of its own.
TEST_F(ReplyDecoders, NtripRepliesByTheirFirstWord) {
  Send("$PQVRR,NTR,ADD,caster.example,PRT,2101,LGN,user,PWD,pass");
  ASSERT_TRUE(Arrived(ReplyFlag::kNtripParameters));
  NtripParametersRecord ntrip = state.published.ntripParameters.Get();
  EXPECT_EQ(ntrip.address, "caster.example");
  EXPECT_EQ(ntrip.port, 2101);
  EXPECT_EQ(ntrip.login, "user");
  EXPECT_EQ(ntrip.password, "pass");
  // Parameters may start with a key other than ADD, and an unknown key is passed over together
  // with its value.
  Send("$PQVRR,NTR,PRT,2102,XYZ,skipped");
  ntrip = state.published.ntripParameters.Get();
  EXPECT_EQ(ntrip.port, 2102);
  EXPECT_EQ(ntrip.address, "caster.example");  // absent: kept

  Send("$PQVRR,NTR,OK");
  EXPECT_EQ(state.Status(), 1);
  // Send has cleared the flag, and an outcome must not raise it again.
  EXPECT_FALSE(Arrived(ReplyFlag::kNtripParameters));
  Send("$PQVRR,NTR,FAIL");
  EXPECT_EQ(state.Status(), 0);

  Send("$PQVRR,NTR,MTP,MOUNT1");
  EXPECT_TRUE(Arrived(ReplyFlag::kMountPoint));
  EXPECT_EQ(state.published.mountPoint.Get(), "MOUNT1");
}

// The cause a receiver gives with a failed outcome, or with its modem's call result, is
// published for the page to tell; an OK or a good call clears it.
TEST_F(ReplyDecoders, FailureOutcomesAndCallResultsCarryTheirCause) {
  // Each row that expects kLinkFailureNone follows a failure, so it shows the cause being cleared
  // and not merely absent. A FAIL with no cause word and one with an unknown word both give
  // kLinkFailureUnknown.
  const struct {
    const char* reply;
    int32_t failure;
    int status;  // -1: not an outcome
  } cases[] = {
      {"$PQVRR,NTR,FAIL,AUTH", kLinkLoginRefused, 0},
      {"$PQVRR,NTR,OK", kLinkFailureNone, 1},
      {"$PQVRR,NTR,FAIL,MOUNT", kLinkMountPointUnknown, 0},
      {"$PQVRR,NTR,FAIL,HOST", kLinkHostUnreachable, 0},
      {"$PQVRR,NTR,FAIL", kLinkFailureUnknown, 0},
      {"$PQVRR,NTR,FAIL,SOMETHING", kLinkFailureUnknown, 0},
      {"$PQVRR,MDM,INI,FAIL,PIN", kLinkPinRefused, 0},
      {"$PQVRR,MDM,INI,OK", kLinkFailureNone, 1},
      {"$PQVRR,MDM,NONE,PWR:ON,RES:BUSY", kLinkLineBusy, -1},
      {"$PQVRR,MDM,NONE,PWR:ON,RES:NOANSWER", kLinkNoAnswer, -1},
      {"$PQVRR,MDM,NONE,PWR:ON,RES:NOCARRIER,RNO:0", kLinkNoCarrier, -1},
      {"$PQVRR,MDM,ONLINE,PWR:ON,RES:", kLinkFailureNone, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Send(c.reply);
    EXPECT_EQ(state.published.linkFailure.Get(), c.failure);
    // Rows with a RES key are call results, not outcomes, so Status is left unchecked for them.
    if (c.status >= 0) {
      EXPECT_EQ(state.Status(), c.status);
    }
  }
  // A modem reply without the key leaves the cause as it was.
  Send("$PQVRR,MDM,INI,FAIL,PIN");
  // The loop ended with no failure, so the PIN refusal was sent again to have a cause that this
  // reply, lacking RES, can leave standing.
  Send("$PQVRR,MDM,ON,PWR:ON");
  EXPECT_EQ(state.published.linkFailure.Get(), kLinkPinRefused);
  EXPECT_TRUE(Arrived(ReplyFlag::kModem));
}

TEST_F(ReplyDecoders, SourceTableIsStoredOnlyWhenTheTableFollows) {
  state.ClearReplyState();
  // The text after the TBL line is not a source table, so nothing may be reported as arrived.
  DispatchText(state, "$PQVRR,NTR,TBL\r\nno table here\r\n");
  EXPECT_FALSE(Arrived(ReplyFlag::kSourceTable));

  const std::string table = "$PQVRR,NTR,TBL\r\nSOURCETABLE 200 OK\r\nSTR;M;x\r\nENDSOURCETABLE\r\n";
  DispatchText(state, table);
  EXPECT_TRUE(Arrived(ReplyFlag::kSourceTable));
  // The stored text starts at "TBL": the 11 characters of "$PQVRR,NTR," are left off. The reply
  // has no "*hh", so a table is accepted without a checksum.
  state.WithSourceTable([&](std::string_view text) { EXPECT_EQ(text, table.substr(11)); });
}

TEST_F(ReplyDecoders, VersionBannerTakesEachTaggedValueWithoutSpaces) {
  state.ClearReplyState();
  // The type is passed explicitly because a banner does not begin with "$", which TypeOf relies
  // on.
  state.Dispatch(kSentenceBanner,
                 "RECEIVER VERSION: QV 2.10 build 123456\r\nGNSS fw: 4.2 0\r\nOTHER\r\nEND\r\n");
  ASSERT_TRUE(Arrived(ReplyFlag::kVersion));
  const VersionRecord version = state.published.version.Get();
  // Spaces go before the cut: "QV 2.10 build 123456" becomes "QV2.10build123456", then its first
  // ten characters. Cutting first would leave only "QV2.10bu".
  EXPECT_EQ(version.receiverVersion, "QV2.10buil");  // at most 10 characters
  EXPECT_EQ(version.gnssFirmware, "4.20");
  EXPECT_TRUE(version.systemFirmware.Empty());  // its tag is missing
}

TEST(TextField, CutsOnACharacterBoundary) {
  // "é" is two bytes: a cut through it keeps the whole character out.
  TextField<6> field;
  // The field of size 6 holds five bytes of text. This text has six, and a cut after the fifth
  // would split the é, so it backs up to "abcd"; "abcé" below is exactly five bytes and stays
  // whole.
  field.Assign("abcdé");
  EXPECT_EQ(field.View(), "abcd");
  field.Assign("abcé");
  EXPECT_EQ(field.View(), "abcé");
  field.Assign("ab€xyz");  // a three-byte character ending at the limit
  EXPECT_EQ(field.View(), "ab€");
  field.Assign("a\x80\x80\x80\x80\x80\x80");  // not UTF-8: a plain cut
  // Continuation bytes with no leading byte offer no boundary to back up to, so the first five
  // bytes are kept rather than nearly nothing.
  EXPECT_EQ(field.Length(), 5u);
}

}  // namespace
}  // namespace receiver
