/*
 * Builds the escaped copy in one pass, so a reference already in the text is escaped again: "&lt;"
 * becomes "&amp;lt;".
 */
#include "platform/MarkupText.h"

namespace platform {

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and
        // dropped.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

}  // namespace platform
