/*
 * Refuses field texts that cannot be sent or dialled, with a message naming the field and the
 * first character at fault. CheckDialable runs CheckSendable first and stops there on failure, so
 * the user sees one message at a time and a character that breaks both rules is blamed on the
 * line.
 */
#include "links/InputCheck.h"

#include <cstdio>
#include <string_view>

#include "receiver/LineText.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AfxWin.h"

namespace links {
namespace {

constexpr std::wstring_view kDialable = L"0123456789+#ABCDabcdPTWptw!@";

// The result is false in all cases, so a check can show its message and refuse in one return
// statement.
bool Refuse(int messageId, int fieldNameId, wchar_t c) {
  AfxMessageBox(resources::FormatString(messageId, {resources::String(fieldNameId), CharacterName(c)}),
                MB_OK);
  return false;
}

}  // namespace

std::optional<wchar_t> FirstCharacterNotDialable(const std::wstring& phone) {
  for (wchar_t c : phone)
    if (kDialable.find(c) == std::wstring_view::npos) return c;
  return std::nullopt;
}

std::wstring CharacterName(wchar_t c) {
  switch (c) {
    case L'\r':
      return L"CR";
    case L'\n':
      return L"LF";
    case L'\t':
      return L"TAB";
    case L' ':
      return L"a blank";
    default:
      break;
  }
  // A control character would not be visible between quotes, so its code is shown: 0x1B becomes
  // U+001B.
  if (c < 0x20 || c == 0x7f) {
    wchar_t code[8];
    std::swprintf(code, 8, L"U+%04X", unsigned(c));
    return code;
  }
  return std::wstring(L"\"") + c + L"\"";
}

bool CheckSendable(int fieldNameId, const std::wstring& text) {
  if (const auto c = receiver::FirstCharacterTheLineCannotCarry(text))
    return Refuse(IDS_FIELD_CANNOT_SEND, fieldNameId, *c);
  return true;
}

bool CheckDialable(int fieldNameId, const std::wstring& phone) {
  if (!CheckSendable(fieldNameId, phone)) return false;
  if (const auto c = FirstCharacterNotDialable(phone)) return Refuse(IDS_FIELD_CANNOT_DIAL, fieldNameId, *c);
  return true;
}

}  // namespace links
