#pragma once
// The JSON line of each decoded reply (and periodic record) of the board receiver, as
// ombrel-decode prints it: {"record":"<kind>", …the record's fields…}. PINs and
// passwords print as "***" when set.
#include <string>
#include <string_view>
#include <vector>

#include "receiver/ReceiverState.h"

namespace tools {

// Appends the line for a sentence of `type` that was just decoded into `state`;
// nothing when the sentence changed no record (an NTR,TBL reply without its table).
void AppendReplyJson(std::string& out, const ReceiverState& state, int32_t type, std::string_view sentence);

// Every kind with its fields, for --help.
struct ReplyKindHelp {
  std::string_view kind;
  std::string_view fields;
};
const std::vector<ReplyKindHelp>& ReplyKinds();

}  // namespace tools
