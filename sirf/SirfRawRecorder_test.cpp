/*
 * Tests the recorder in two settings. The first tests drive a RawRecorder directly: the test
 * thread plays both the user-interface and the reader thread, and tick values are passed in, so
 * ten minutes cost no time. The SirfRecording tests go through CSirfReceiver with a scripted chip
 * port, where a real reader thread opens and closes the file; they therefore wait for conditions
 * instead of expecting results at once. Both use a temporary folder as the device's root.
 */
#include "sirf/SirfRawRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "platform/TestFolder.h"
#include "sirf/CSirfReceiver.h"
#include "sirf/SirfCommands.h"
#include "sirf/SirfFrame.h"
#include "sirf/SirfRawFileNaming.h"
#include "sirf/SirfTestChipPort.h"

namespace {

using Bytes = std::vector<uint8_t>;
using platform::TestFolder;

// Points device paths at a temporary folder for as long as the object lives. The member folder
// exists before the constructor body runs and goes after the destructor body, so the root never
// names a deleted folder.
class DeviceRoot {
 public:
  DeviceRoot() { platform::SetDeviceRoot(folder_.Path()); }
  ~DeviceRoot() { platform::SetDeviceRoot({}); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  TestFolder folder_;
};

// Parentheses, not braces: 91 bytes of value 41, the first of which is the message number. Framed,
// it is 99 bytes long.
const Bytes kFrame41 = sirf::BuildFrame(Bytes(91, 41));
const Bytes kFrameAck = sirf::BuildFrame(Bytes{11, 128});
const Bytes kSentence = {'$', 'G', 'P', 'G', 'G', 'A', '\r', '\n'};

struct Sent {
  std::vector<Bytes> frames;
  // The function returned keeps a pointer to this object, so the Sent must outlive it.
  sirf::RawRecorder::SendFrame Sender() {
    return [this](const Bytes& f) { frames.push_back(f); };
  }
};

std::string Read(const std::filesystem::path& p) { return TestFolder::Read(p); }
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(SirfRawRecorder, AppendsBinaryFramesByteExactAfterTheHeader) {
  DeviceRoot root;
  platform::DeviceCreateFolder(L"\\My Documents");
  // Both rounds write the same path. The second opening empties the file, so nothing of the first
  // round may show in the comparison.
  for (std::string header : {"GP3", ""}) {
    sirf::RawRecorder recorder(0);
    Sent sent;
    int count = 0;
    ASSERT_TRUE(recorder.SetPath(L"\\My Documents\\x.grw", header));
    recorder.SetRequested(true);
    // The first frame after the request both opens the file and is written to it.
    recorder.AfterFrame(kFrame41, true, false, count, 1000, sent.Sender());
    EXPECT_TRUE(recorder.FileOpen());
    EXPECT_FALSE(recorder.SetPath(L"\\My Documents\\y.grw", ""))
        << "the path changes only while no file is open";
    // Passed as not binary: the recorder handles the call but must leave the sentence out of the
    // file.
    recorder.AfterFrame(kSentence, false, false, count, 1000, sent.Sender());
    recorder.AfterFrame(kFrameAck, true, false, count, 1000, sent.Sender());
    recorder.SetRequested(false);
    recorder.AfterFrame(kFrame41, true, false, count, 1000, sent.Sender());  // closes, writes nothing
    EXPECT_FALSE(recorder.FileOpen());
    // Read after closing, when all buffered bytes have reached the file.
    EXPECT_EQ(Read(root / "My Documents/x.grw"), header + Str(kFrame41) + Str(kFrameAck));
    EXPECT_FALSE(recorder.Error());
  }
}

// Two causes for a poll are kept apart: the first valid fix of each file, and the time since the
// last poll, whatever caused it. Ticks are chosen around the limit of 600000 ms.
TEST(SirfRawRecorder, PollsEphemerisAtTheFirstFixOfAFileAndEveryTenMinutes) {
  DeviceRoot root;
  platform::DeviceCreateFolder(L"\\My Documents");
  sirf::RawRecorder recorder(5000);  // constructed at tick 5000
  Sent sent;
  int count = 0;
  recorder.SetPath(L"\\My Documents\\p.grw", "");
  recorder.SetRequested(true);
  // At 604999 only 597999 ms have passed since the poll at 7000, although nearly ten minutes have
  // passed since construction. At 607000 the difference is exactly 600000, which is enough. The
  // last step comes 10 ms after that poll and adds none.
  struct Step {
    bool fixValid;
    uint32_t now;
    size_t pollsSoFar;
  } steps[] = {
      {false, 6000, 0},              // no fix yet
      {true, 7000, 1},               // first valid fix of the file
      {true, 8000, 1},               // once per file
      {true, 5000 + 600000 - 1, 1},  // not yet ten minutes after the last poll (7000)
      {true, 7000 + 600000, 2},      // ten minutes
      {false, 7000 + 600000 + 10, 2},
  };
  for (const auto& s : steps) {
    recorder.AfterFrame(kFrame41, true, s.fixValid, count, s.now, sent.Sender());
    EXPECT_EQ(sent.frames.size(), s.pollsSoFar) << s.now;
  }
  for (const auto& f : sent.frames) EXPECT_EQ(f, sirf::BuildFrame(sirf::PollEphemerisPayload()));
  // A new file polls again at its first fix.
  recorder.SetRequested(false);
  // With the request off, the call closes the file and returns before the poll check, so a valid
  // fix sends nothing.
  recorder.AfterFrame(kFrame41, true, true, count, 700000, sent.Sender());
  recorder.SetPath(L"\\My Documents\\q.grw", "");
  recorder.SetRequested(true);
  // Only 93001 ms after the last poll, so this third one can come only from the new file's first
  // fix.
  recorder.AfterFrame(kFrame41, true, true, count, 700001, sent.Sender());
  EXPECT_EQ(sent.frames.size(), 3u);
}

// The count belongs to the caller and is passed by reference; the recorder resets it on opening a
// file and after a flush.
TEST(SirfRawRecorder, FlushesAfterMoreThan120PositionMessages) {
  DeviceRoot root;
  platform::DeviceCreateFolder(L"\\My Documents");
  sirf::RawRecorder recorder(0);
  Sent sent;
  recorder.SetPath(L"\\My Documents\\f.grw", "");
  recorder.SetRequested(true);
  int count = 57;
  recorder.AfterFrame(kFrame41, true, false, count, 1, sent.Sender());
  EXPECT_EQ(count, 0) << "a new file starts the count";
  // Exactly 120 is not yet more than 120, so the count is left alone.
  count = 120;
  recorder.AfterFrame(kFrame41, true, false, count, 2, sent.Sender());
  EXPECT_EQ(count, 120);
  count = 121;
  // All three frames, 297 bytes, could still sit in the stdio buffer; the flush is what makes them
  // readable below.
  recorder.AfterFrame(kFrame41, true, false, count, 3, sent.Sender());
  EXPECT_EQ(count, 0);
  // Flushed: the bytes are in the file while it is still open.
  EXPECT_EQ(Read(root / "My Documents/f.grw").size(), 3 * kFrame41.size());
}

TEST(SirfRawRecorder, AFileThatCannotBeCreatedStopsTheRecording) {
  DeviceRoot root;
  sirf::RawRecorder recorder(0);
  Sent sent;
  int count = 0;
  // The folder is never created, and opening a file for writing does not create folders.
  recorder.SetPath(L"\\Nowhere\\x.grw", "");
  recorder.SetRequested(true);
  // One call is enough: opening fails, the error is set, and the same call clears the request, so
  // later frames do not try again.
  recorder.AfterFrame(kFrame41, true, false, count, 1, sent.Sender());
  EXPECT_TRUE(recorder.Error());
  EXPECT_FALSE(recorder.Requested());
  EXPECT_FALSE(recorder.FileOpen());
  recorder.ClearError();
  EXPECT_FALSE(recorder.Error());
}

TEST(SirfRawRecorder, IdleClosesAFileNoLongerRequested) {
  DeviceRoot root;
  platform::DeviceCreateFolder(L"\\My Documents");
  sirf::RawRecorder recorder(0);
  Sent sent;
  int count = 0;
  recorder.SetPath(L"\\My Documents\\i.grw", "");
  recorder.SetRequested(true);
  recorder.AfterFrame(kFrame41, true, false, count, 1, sent.Sender());
  // While the recording is requested, a pause between frames must not close the file.
  recorder.Idle();
  EXPECT_TRUE(recorder.FileOpen());
  recorder.SetRequested(false);
  // No further frame arrives here, so the closing is due to Idle alone.
  recorder.Idle();
  EXPECT_FALSE(recorder.FileOpen());
}

// The receiver's raw data operations against the scripted chip.
class SirfRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last four characters, ZK7Q, become the site in the expected file names.
    setenv("OMBREL_DEVICE_ID", "0204-5511-ZK7Q", 1);
    auto port = std::make_unique<sirf::test::ChipPort>(sirf::test::ChipPort::Mode::Binary, 57600);
    // The receiver takes ownership of the port; this plain pointer is for scripting the chip and
    // is valid only while the receiver lives.
    chip_ = port.get();
    chip_->geodetic.used = 6;
    receiver_ = std::make_unique<CSirfReceiver>(std::move(port));
    // Short waits keep the tests quick. The 400 ms for closing is the one measured in
    // WaitsForTheReaderAreBounded.
    SirfTimings t;
    t.settleAfterStartMs = 2;
    t.detectionWaitMs = 150;
    t.switchPauseMs = 20;
    t.answerWaitMs = 300;
    t.recordingCloseWaitMs = 400;
    receiver_->SetTimings(t);
  }
  void TearDown() override {
    // Destroyed while the device root is still set, since the receiver may have a file open in it.
    receiver_.reset();
    unsetenv("OMBREL_DEVICE_ID");
  }
  // Takes today's date, as the receiver does, so a test has to state just the volume and the
  // sequence number.
  std::wstring ExpectedPath(const std::wstring& volume, int n) {
    auto today = platform::GetLocalTime();
    return sirf::RawFilePath(
        sirf::RawFileBaseName(volume + L"\\GPS Raw Data\\", L"ZK7Q", today.year, today.month, today.day), n);
  }
  // Dereferences without a check, so the path must be one that maps to the device root.
  std::filesystem::path Host(const std::wstring& device) { return *platform::ToHostPath(device); }
  static bool WaitFor(const std::function<bool()>& condition) {
    // Up to 200 pauses of 10 ms, about two seconds, then a last look after the final pause. A
    // condition already met returns without waiting.
    for (int i = 0; i < 200; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }

  DeviceRoot root_;
  sirf::test::ChipPort* chip_ = nullptr;
  std::unique_ptr<CSirfReceiver> receiver_;
};

// Splits a raw file into frames; false when anything but whole valid frames follows the header.
bool WholeFrames(const std::string& bytes, size_t headerLength, std::vector<Bytes>* frames) {
  size_t at = headerLength;
  while (at < bytes.size()) {
    // Anything shorter than the framing cannot hold a frame, and the check also keeps the two
    // length bytes within the string.
    if (bytes.size() - at < sirf::kFrameOverhead) return false;
    // The length is big-endian and covers only the payload: 00 5B is 91, so the whole frame is 99
    // bytes. The casts are needed because a signed char of 0x80 or more would turn negative before
    // the shift.
    size_t length = (uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3])) + sirf::kFrameOverhead;
    // A frame cut off at the end of the file fails here.
    if (at + length > bytes.size()) return false;
    Bytes frame(bytes.begin() + at, bytes.begin() + at + length);
    if (!sirf::IsValidFrame(frame)) return false;
    frames->push_back(frame);
    at += length;
  }
  return true;
}

TEST_F(SirfRecording, RecordsTheChipStreamIntoNumberedFiles) {
  struct Case {
    int deviceType;
    std::string header;
  } cases[] = {{1, "GP3"}, {0, ""}};
  // The second case finds the first one's file in the same folder and must move on to number 1.
  int sequence = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceType);
    receiver_->SetDeviceType(c.deviceType);
    ASSERT_EQ(receiver_->Open(L"COM3:"), 1);
    // Forgets what was sent while opening, so that the ephemeris poll looked for below has to come
    // from the recording.
    chip_->ClearRecord();
    ASSERT_EQ(receiver_->SetRawRecording(true), 1);
    std::wstring name;
    // The name is known as soon as recording is requested, before the reader thread has opened the
    // file.
    EXPECT_EQ(receiver_->GetCurrentRawFile(&name), 1);
    EXPECT_EQ(name, ExpectedPath(L"\\My Documents", sequence));
    // The file is opened at the next frame the reader handles, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return receiver_->IsRawRecording() == 1; }));
    ASSERT_TRUE(WaitFor([&] {
      auto p = chip_->Payloads();
      return std::find(p.begin(), p.end(), sirf::PollEphemerisPayload()) != p.end();
    })) << "ephemeris polled at the first fix";
    // Gives the chip time to send enough frames for the count checked below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Returns once the reader has closed the file, which is why the next line can expect 0 without
    // waiting and the file can be read.
    EXPECT_EQ(receiver_->SetRawRecording(false), 1);
    EXPECT_EQ(receiver_->IsRawRecording(), 0);
    EXPECT_EQ(receiver_->QueryCurrentRawFile(&name), 1);
    EXPECT_EQ(name, ExpectedPath(L"\\My Documents", sequence)) << "the name stays after recording stopped";

    std::string bytes = Read(Host(name));
    // Must stop the test when it fails, because the two start bytes are indexed directly below.
    ASSERT_GE(bytes.size(), c.header.size() + 2);
    EXPECT_EQ(bytes.substr(0, c.header.size()), c.header);
    EXPECT_EQ(uint8_t(bytes[c.header.size()]), 0xA0);
    EXPECT_EQ(uint8_t(bytes[c.header.size() + 1]), 0xA2);
    std::vector<Bytes> frames;
    // No half frame may remain at the end, even though recording stops at an arbitrary moment in
    // the stream.
    EXPECT_TRUE(WholeFrames(bytes, c.header.size(), &frames));
    EXPECT_GE(frames.size(), 3u);
    EXPECT_FALSE(receiver_->HasRecordingStopped());
    receiver_->Close();
    ++sequence;
  }
}

TEST_F(SirfRecording, SequenceNumbersGoOnPast99) {
  platform::DeviceCreateFolder(L"\\My Documents\\GPS Raw Data");
  for (int n = 0; n < 100; ++n) TestFolder::Write(Host(ExpectedPath(L"\\My Documents", n)), "x");
  // The port is not opened, so no frame arrives and no file is made; only the choice of name is
  // tested. Numbers 00 to 99 exist, which leaves 100.
  ASSERT_EQ(receiver_->SetRawRecording(true), 1);
  std::wstring name;
  receiver_->GetCurrentRawFile(&name);
  EXPECT_EQ(name, ExpectedPath(L"\\My Documents", 100));
  EXPECT_EQ(name.substr(name.size() - 7), L"100.grw");
  receiver_->SetRawRecording(false);
}

TEST_F(SirfRecording, StorageCardAbsentStopsTheRecording) {
  receiver_->SetRawDataStorage(1);
  int where = 0;
  EXPECT_EQ(receiver_->QueryRawDataStorage(&where), 1);
  EXPECT_EQ(where, 1);
  ASSERT_EQ(receiver_->Open(L"COM3:"), 1);
  // Succeeds although there is no card: the path is only chosen here, and the failure shows when
  // the reader thread tries to open it.
  ASSERT_EQ(receiver_->SetRawRecording(true), 1);
  std::wstring name;
  receiver_->GetCurrentRawFile(&name);
  EXPECT_EQ(name, ExpectedPath(L"\\Storage Card", 0));
  ASSERT_TRUE(WaitFor([&] { return receiver_->HasRecordingStopped() == 1; }));
  EXPECT_EQ(receiver_->IsRawRecording(), 0);
  EXPECT_FALSE(platform::StorageCardPresent()) << "no card folder made up";
  EXPECT_EQ(receiver_->ClearRecordingStopped(), 1);
  EXPECT_EQ(receiver_->HasRecordingStopped(), 0);

  // With the card present the same recording works.
  platform::DeviceCreateFolder(L"\\Storage Card");
  // The failed attempt left no file behind, so number 0 is still free and is expected again below.
  ASSERT_EQ(receiver_->SetRawRecording(true), 1);
  ASSERT_TRUE(WaitFor([&] { return receiver_->IsRawRecording() == 1; }));
  receiver_->SetRawRecording(false);
  EXPECT_TRUE(std::filesystem::exists(Host(ExpectedPath(L"\\Storage Card", 0))));
}

TEST_F(SirfRecording, SwitchingOffDoesNotHangWhenTheChipIsSilent) {
  ASSERT_EQ(receiver_->Open(L"COM3:"), 1);
  ASSERT_EQ(receiver_->SetRawRecording(true), 1);
  ASSERT_TRUE(WaitFor([&] { return receiver_->IsRawRecording() == 1; }));
  // From here no frame can trigger the closing; it has to come from the reader's idle call.
  chip_->Mute(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(receiver_->SetRawRecording(false), 1);
  EXPECT_EQ(receiver_->IsRawRecording(), 0) << "closed at the reader's next read time-out";
}

TEST_F(SirfRecording, WaitsForTheReaderAreBounded) {
  // No reader thread: frames are fed by hand, so nothing closes the file but a frame.
  platform::DeviceCreateFolder(L"\\My Documents");
  SirfReaderState& state = receiver_->ReaderState();
  ASSERT_EQ(receiver_->SetRawRecording(true), 1);
  // Called on the test thread in place of the reader: the first frame opens the file before the
  // call returns.
  state.ProcessBytes(kFrame41);
  ASSERT_EQ(receiver_->IsRawRecording(), 1);

  auto start = std::chrono::steady_clock::now();
  // Waits the full 400 ms for a reader that never runs and still returns 1. The lower limit of 350
  // shows that it waited at all, and the upper one of 2000 leaves room for a slow machine.
  EXPECT_EQ(receiver_->SetRawRecording(false), 1);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  EXPECT_GE(waited, std::chrono::milliseconds(350));
  EXPECT_EQ(receiver_->IsRawRecording(), 1) << "still open: the reader has not run";
  // Returns 1 without renewing the request. Otherwise the frame fed next would be recorded and the
  // file would stay open.
  EXPECT_EQ(receiver_->SetRawRecording(true), 1) << "a file is open: nothing to do";
  state.ProcessBytes(kFrame41);  // the reader runs again, sees no request and closes
  EXPECT_EQ(receiver_->IsRawRecording(), 0);
}

}  // namespace
