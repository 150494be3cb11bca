#pragma once
// The master end of a pseudo-terminal that another program opens as its serial port:
// the receiver simulators play a receiver on it, and ombrel's NMEA relay hands the
// receiver's sentences to the desktop through it. The slave's line settings (the rate
// the other program chose) are read from the master with tcgetattr.
#include <cstdint>
#include <string>

namespace platform {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal();  // closes the master and removes the link made by Link

  bool Open(std::string* error);
  int MasterFd() const { return master_; }
  const std::string& SlavePath() const { return slavePath_; }

  // Makes PATH a symbolic link to the slave. An existing symbolic link is replaced;
  // any other existing file is left alone and reported as an error.
  bool Link(const std::string& path, std::string* error);
  // Open, then Link to `linkPath` unless it is empty: how every mode starts its line.
  bool OpenLinked(const std::string& linkPath, std::string* error);

  // The rate the program has set on the slave side, in baud (0 when the setting is
  // not one of the standard rates).
  uint32_t PeerBaudRate() const;

  // True while some process has the slave side open. Until the program opens it
  // nothing written would reach anyone (a real receiver talks into an unplugged
  // cable), so callers drop output while this is false.
  bool PeerPresent() const;

 private:
  int master_ = -1;
  std::string slavePath_;
  std::string linkPath_;
};

// Standard termios speeds and their rates; 0 / B0 when not standard.

}  // namespace platform
