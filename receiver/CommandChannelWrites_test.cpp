// Command lines and correction frames share the port: each goes out whole, never with
// the bytes of the other inside it, even when the port takes a write in pieces.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "receiver/CommandChannel.h"

namespace receiver {
namespace {

// A port that takes each write a few bytes at a time, as a full tty buffer does, and
// keeps what it took in order.
class PieceByPiecePort : public SerialPort {
 public:
  bool IsOpen() const override { return true; }
  int Write(const void* bytes, uint32_t count, uint32_t* written) override {
    const char* text = static_cast<const char*>(bytes);
    for (uint32_t i = 0; i < count; i += 4) {
      {
        std::lock_guard lock(mutex_);
        wire_.append(text + i, std::min<uint32_t>(4, count - i));
      }
      std::this_thread::yield();
    }
    *written = count;
    return 1;
  }
  std::string Wire() {
    std::lock_guard lock(mutex_);
    return wire_;
  }

 private:
  std::mutex mutex_;
  std::string wire_;
};

TEST(CommandChannelWrites, FramesAndCommandLinesNeverInterleave) {
  PieceByPiecePort port;
  ReceiverState state(&port);
  const CommandWaits waits = CommandWaits::AllReplies(10);
  CommandChannel channel(port, state, waits);
  const std::string line = "$PQVRS,ELM,12*00\r\n";
  const std::string frame = std::string("\xd3\x00\x20", 3) + std::string(32, 'F') + "CRC";
  constexpr int kEach = 300;
  std::thread frames([&] {
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(channel.WriteRaw(frame), 1);
  });
  for (int i = 0; i < kEach; ++i) EXPECT_EQ(channel.Send(line), 1);
  frames.join();
  std::string wire = port.Wire();
  int lines = 0, frameCount = 0;
  while (!wire.empty()) {
    if (wire.rfind(line, 0) == 0) {
      ++lines;
      wire.erase(0, line.size());
    } else if (wire.rfind(frame, 0) == 0) {
      ++frameCount;
      wire.erase(0, frame.size());
    } else {
      FAIL() << "interleaved bytes at: " << wire.substr(0, 40);
    }
  }
  EXPECT_EQ(lines, kEach);
  EXPECT_EQ(frameCount, kEach);
}

}  // namespace
}  // namespace receiver
