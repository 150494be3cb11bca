#pragma once
// Where a reader thread hands every sentence it has framed, as received (CR LF
// included), besides decoding it: the NMEA relay is one. Offer is called on the reader
// thread and must never block it.
#include <string_view>

namespace receiver {

class SentenceSink {
 public:
  virtual ~SentenceSink() = default;
  virtual void Offer(std::string_view sentence) = 0;
};

}  // namespace receiver
