#pragma once
// The correction link of this computer (corrections/), as the program owns it: it
// outlives the sheet that brings it up, so ending the Differential Mode tool leaves it
// running and ending the program asks first while it is up. The sheet connects and
// disconnects it and shows its state; the link writes into the receiver itself.
#include <chrono>
#include <string>

#include "corrections/CorrectionFeed.h"
#include "corrections/CorrectionLink.h"
#include "corrections/CorrectionUrl.h"

namespace toolbase {

struct ComputerLinkStatus {
  bool up = false;  // connecting, connected, or waiting to try again
  corrections::LinkState state = corrections::LinkState::kStopped;
  std::string text;    // the last state's words (a failure's cause and remedy)
  std::string source;  // the source without its password
  std::chrono::steady_clock::time_point retryAt{};
  uint64_t framesWritten = 0, bytesDropped = 0;
};

class ComputerLink {
 public:
  virtual ~ComputerLink() = default;
  // Takes down a link that is up and brings up this one.
  virtual void Connect(const corrections::SourceSpec& spec, const corrections::LinkOptions& options) = 0;
  // As Connect, with a second source to use after `after` without corrections from the
  // first, until the first delivers again.
  virtual void ConnectWithFallback(const corrections::SourceSpec& spec,
                                   const corrections::LinkOptions& options,
                                   const corrections::SourceSpec& /*fallback*/,
                                   const corrections::LinkOptions& /*fallbackOptions*/,
                                   std::chrono::seconds /*after*/) {
    Connect(spec, options);
  }
  virtual void Disconnect() = 0;
  virtual ComputerLinkStatus Status() const = 0;
};

}  // namespace toolbase
