#pragma once
// Hands every sentence to several sinks (the NMEA relay and NMEA over TCP), in the order
// they were added. Sinks are added before the reader thread starts, never after.
#include <string_view>
#include <vector>

#include "receiver/SentenceSink.h"

namespace receiver {

class SentenceFanOut : public SentenceSink {
 public:
  void Add(SentenceSink* sink) { sinks_.push_back(sink); }
  void Offer(std::string_view sentence) override {
    for (SentenceSink* sink : sinks_) sink->Offer(sentence);
  }

 private:
  std::vector<SentenceSink*> sinks_;  // not owned
};

}  // namespace receiver
