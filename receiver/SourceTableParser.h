#pragma once
// Turns the text of an NTRIP source table, character by character, into station records:
// lines before the "SOURCETABLE" line and after "ENDSOURCETABLE" are ignored, and of the
// lines between only STR lines are used (CAS and NET lines are skipped).
#include <cstddef>
#include <string>
#include <string_view>

#include "receiver/StationList.h"

class SourceTableParser {
 public:
  static constexpr size_t kMaxLineLength = 1023;  // longer lines are cut

  explicit SourceTableParser(StationList& list) : list_(list) {}

  // Outside the table with an empty line; the list is left as it is.
  void Reset();
  void Feed(char c);
  // Feeds every character up to the first zero byte (or the end of text).
  void FeedText(std::string_view text);

  bool InsideTable() const { return insideTable_; }

 private:
  void EndLine();

  StationList& list_;
  std::string line_;
  bool insideTable_ = false;
};

// How many lines of the text begin with "STR": room enough for the stations FeedText
// appends from it (a record costs many times its line; the list is sized once).
size_t CountStationLines(std::string_view text);

// One STR line ("STR;mount;identifier;...") as a record with distance 0. Fields are
// separated by ";", fields after the 18th are not read, missing ones stay empty or 0.
StationRecord ParseStationLine(std::string_view line);
