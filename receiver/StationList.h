#pragma once
// One station of an NTRIP caster's source table (an STR line), and the list of them that
// LoadSourceTable fills for the NTRIP pages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text fields are the system code page (UTF-8); each holds at most its size minus one
// bytes, cut on a character boundary.
struct StationRecord {
  static constexpr size_t kTextSize = 101;
  static constexpr size_t kCountrySize = 6;
  static constexpr size_t kFlagSize = 3;  // authentication, fee

  double distance = 0;  // 0 when parsed; the station dialog keeps its own computed value
  std::string mountPoint;
  std::string identifier;
  std::string format;
  std::string formatDetails;
  int32_t carrier = 0;
  std::string navSystem;
  std::string network;
  std::string country;
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
  int32_t nmea = 0;      // non-zero: the caster wants the rover's position
  int32_t solution = 0;  // 0 single base, other network
  std::string generator;
  std::string compression;
  std::string authentication;
  std::string fee;
  int32_t bitrate = 0;
};

class StationList {
 public:
  StationList() { records_.reserve(kInitialRoom); }

  void Clear() { records_.clear(); }
  // Room for `count` records in all, so that a long list is not grown by doubling.
  void Reserve(size_t count) { records_.reserve(count); }
  void Append(const StationRecord& record) { records_.push_back(record); }
  int32_t Count() const { return static_cast<int32_t>(records_.size()); }

  // nullptr when the list is empty; an index below 0 gives the first record, an index
  // at or beyond the count the last.
  const StationRecord* Get(int index) const;
  // 0 when Get gives none, else copies the record out and returns 1.
  int CopyOut(int index, StationRecord* out) const;

 private:
  static constexpr size_t kInitialRoom = 100;
  std::vector<StationRecord> records_;
};
