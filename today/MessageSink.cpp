/*
 * Prints a message to standard error in UTF-8, caption before text, without using the icon.
 */
#include "today/MessageSink.h"

#include <cstdio>

#include "platform/Text.h"

namespace today {

void StderrMessageSink::ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon) {
  std::fprintf(stderr, "%s: %s\n", platform::WideToUtf8(caption).c_str(), platform::WideToUtf8(text).c_str());
}

}  // namespace today
