/*
 * Opens a serial port at a path and baud rate and hands it out as a ByteStream. OpenSerialStream
 * moves the port into the stream after both steps have succeeded, so the stream starts with an
 * open port, owns it and closes it when destroyed.
 */
#include "corrections/ByteStream.h"
#include "platform/SerialPort.h"
#include "platform/Text.h"

namespace corrections {
namespace {

class SerialStream : public ByteStream {
 public:
  explicit SerialStream(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}
  ~SerialStream() override { port_->Close(); }
  // Returns the number of bytes read, 0 when none came in time and -1 when the port failed. A
  // time-out below 1 ms is raised to 1.
  long Read(char* buffer, size_t size, int timeoutMs) override {
    uint32_t read = 0;
    // One byte waits up to the time-out; what else is already there comes with it.
    if (!port_->Read(buffer, 1, &read, static_cast<uint32_t>(timeoutMs > 0 ? timeoutMs : 1))) {
      error_ = "the serial port failed";
      return -1;
    }
    if (read == 0) return 0;
    uint32_t more = 0;
    if (size > 1) port_->Read(buffer + 1, static_cast<uint32_t>(size - 1), &more, 1);
    return static_cast<long>(read + more);
  }
  // A write that takes fewer bytes than given counts as failed.
  bool Write(std::string_view bytes) override {
    uint32_t written = 0;
    return port_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
           written == bytes.size();
  }

 private:
  std::unique_ptr<SerialPort> port_;
};

}  // namespace

OpenResult OpenSerialStream(const std::string& path, uint32_t baud) {
  OpenResult result;
  auto port = std::make_unique<SerialPort>();
  port->Open(platform::Utf8ToWide(path));
  if (!port->IsOpen()) {
    result.error =
        path + " cannot be opened (missing, in use, or no permission: is the user in group dialout?)";
    return result;
  }
  if (!port->SetBaudRate(baud)) {
    port->Close();
    result.error = path + " does not take " + std::to_string(baud) + " baud";
    return result;
  }
  result.stream = std::make_unique<SerialStream>(std::move(port));
  return result;
}

}  // namespace corrections
