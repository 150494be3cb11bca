#pragma once
// Opens a capture of the receiver line for the tools: a file, or standard input for "-".
#include <memory>
#include <string>

#include "receiver/ReplayPort.h"

namespace tools {

// nullptr with *error set when the file cannot be opened. Leading "#" comment lines are
// not played.
std::unique_ptr<receiver::ReplayPort> OpenCapture(const std::string& path, std::string* error);

}  // namespace tools
