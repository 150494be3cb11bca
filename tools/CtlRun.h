#pragma once
// ombrel-ctl: opens a receiver on a port, runs one operation by its name and prints one
// JSON object with its result and outputs. Kept apart from main so that tests run it
// in-process.
#include <cstdio>
#include <string>
#include <vector>

namespace tools {

inline constexpr int kCtlExitSuccess = 0;  // the operation's result was non-zero
inline constexpr int kCtlExitFailure = 1;  // result 0, or no receiver answered
inline constexpr int kCtlExitUsage = 2;

// args: the command line without the program name. The JSON object (or the listing)
// goes to out, messages to err; a secret argument given as "-" is read from in.
int RunCtl(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, std::FILE* in);

}  // namespace tools
