#pragma once
// NmeaEpoch: the apply step of a plain NMEA 0183 receiver. It takes the records of the
// NMEA decoders (NmeaParse) one at a time and builds the epoch's position and the
// satellites in view, and says when an epoch is whole. No locks and no I/O: the reader
// thread publishes what it hands out.
//
// An epoch ends when the time of day changes, or as soon as the receiver's cycle is
// complete: the sentence that closed the previous epoch is learnt, and its arrival
// ends the next one at once. A receiver's epoch marker is never needed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "receiver/NmeaRecords.h"
#include "receiver/ReceiverRecords.h"

namespace receiver::nmea {

// One satellite in view: its position in the sky and every signal it was seen on.
struct SignalStrength {
  int32_t signalId = 0;  // NMEA 4.11 signal id; 0 when the receiver gives none
  int32_t snr = 0;       // dB-Hz; 0 when not tracked
  bool operator==(const SignalStrength&) const = default;
};
struct SatelliteInSky {
  SatelliteId id;
  int32_t elevation = 0, azimuth = 0;
  bool hasElevation = false, hasAzimuth = false;
  std::array<SignalStrength, 4> signals{};
  int signalCount = 0;
  bool used = false;
  int32_t BestSnr() const;
};

// What the solution's quality is, beside the position record.
struct SolutionState {
  int32_t fixMode = 0;      // receiver::FixMode (kFixEstimated included)
  int32_t ggaQuality = -1;  // the last GGA's quality, -1 without GGA
  bool hasCorrectionAge = false;
  double correctionAge = 0;  // seconds
  int32_t station = -1;      // reference station id, -1 when not given
  char navStatus = 0;        // RMC or GNS navigational status (S, C, U, V), 0 when absent
  bool operator==(const SolutionState&) const = default;
};

// What the receiver has said so far, for the About page and the logs.
struct LineSummary {
  std::array<uint64_t, kSentenceKindCount> sentences{};  // records applied, by kind
  std::vector<std::string> talkers;                      // as first seen ("GN", "GP", ...)
  uint64_t incompleteSatelliteSets = 0;                  // GSV sets that lacked a message
  bool modeFields = false;                               // NMEA 2.3: mode indicators
  bool navStatus = false;                                // NMEA 4.10: navigational status
  bool systemIds = false;                                // NMEA 4.11: system and signal ids
  // The version the fields seen so far need: "4.11", "4.10", "2.3" or "2.1".
  std::string_view JudgedVersion() const;
};

class NmeaEpoch {
 public:
  struct Outcome {
    bool positionReady = false;    // Position() and Solution() hold a whole epoch
    bool satellitesReady = false;  // Satellites() holds the satellites of a whole epoch
  };

  Outcome Apply(const Record& record);
  // Ends the epoch under construction (the input ended).
  Outcome Flush();

  const PositionRecord& Position() const { return position_; }
  const SolutionState& Solution() const { return solution_; }
  const std::vector<SatelliteInSky>& Satellites() const { return satellites_; }
  const LineSummary& Summary() const { return summary_; }

 private:
  struct GsvSet {
    char talker[2] = {};
    int32_t signalId = 0;
    int32_t total = 0;
    int32_t next = 0;  // 0: no set in progress
    std::vector<SatelliteInView> satellites;
  };
  struct KeyCount {
    uint32_t key;
    int count;
  };

  Outcome EndEpoch();
  void TakeTime(const TimeOfDay& time, Outcome* outcome);
  void TakeDate(const Date& date);
  void TakeFixMode(int32_t fixMode, int priority);
  void ApplyGsv(const Talker& talker, const GsvRecord& r, bool* lastOfSet);
  void ApplyGsa(const Talker& talker, const GsaRecord& r);
  void NoteTalker(const Talker& talker);
  int CountKey(uint32_t key);

  // The epoch under construction.
  PositionRecord working_;
  SolutionState workingSolution_;
  TimeOfDay epochTime_;
  bool epochHasPosition_ = false;
  bool epochHasSentences_ = false;
  bool closedByCycle_ = false;  // ended at its cycle's end; later sentences open the next one
  int fixPriority_ = 0;         // GGA over GNS over RMC within one epoch
  bool gsaSetOpen_ = false;
  bool epochHasGsa_ = false;
  std::vector<SatelliteId> usedSet_;
  std::vector<GsvSet> gsvSets_;
  std::vector<SatelliteInSky> inView_;
  bool epochHasSatellites_ = false;
  Date date_;
  std::vector<KeyCount> keyCounts_;
  uint32_t lastKey_ = 0;
  int lastKeyCount_ = 0;
  uint32_t cycleEndKey_ = 0;  // 0: not learnt
  int cycleEndCount_ = 0;

  // Handed out.
  PositionRecord position_;
  SolutionState solution_;
  std::vector<SatelliteInSky> satellites_;
  LineSummary summary_;
};

}  // namespace receiver::nmea
