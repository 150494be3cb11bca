#pragma once
// The messages of a failed link: the link's own text ("Unable to connect!") and, when the
// receiver said why, one more line with the cause and what to do.
#include <string>

namespace links {

// The cause line of a receiver::LinkFailure; empty when there is none to tell.
// `portName` fills the Bluetooth step's text.
std::wstring LinkFailureCause(int failure, const std::wstring& portName = {});

// The text of the message: the string `messageId`, then the cause line if there is one.
std::wstring LinkFailureText(int messageId, int failure, const std::wstring& portName = {});

// Shows that message in a message box with an OK button.
void ShowLinkFailure(int messageId, int failure, const std::wstring& portName = {});

}  // namespace links
