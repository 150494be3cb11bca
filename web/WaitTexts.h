#pragma once
// What the busy overlay says about a wait, in the user's words: the action ("Reading the
// GNSS settings") and what the program waits for ("Waiting for the receiver"). One table
// covers every receiver operation and every named wait of receiver/WaitNames.h.
#include <string>
#include <string_view>

namespace web {

struct WaitText {
  std::string title;         // the action, e.g. "Connecting to the receiver"
  std::string waitingFor;    // e.g. "Waiting for the receiver", "Searching for the receiver at 9600 baud"
  bool fixedLength = false;  // a pause that always lasts its whole limit ("3 s of 3 s")
};

// The words for a wait name: an operation ("QueryGnssConfig") or a named wait, whose
// detail after the first space fills the row's "{}". An unknown name gets general words.
WaitText DescribeWait(std::string_view name);

// Whether the table has a row for `name` (without its detail); for tests.
bool HasWaitText(std::string_view name);

}  // namespace web
