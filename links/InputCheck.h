#pragma once
// Checks of what a page is about to send: a text the receiver's line cannot carry (CR,
// LF, "$", "*", ",") or a phone number a dial string cannot hold is refused before
// anything is sent, with a message that names the field and the character.
#include <optional>
#include <string>

namespace links {

// The first character of `phone` that a dial string cannot hold: dial strings hold the
// digits, "+", "#", "A" to "D" and the dial modifiers "P", "T", "W", "!" and "@".
std::optional<wchar_t> FirstCharacterNotDialable(const std::wstring& phone);

// How the message names a character: itself in quotes, or CR, LF, TAB, U+xxxx for the
// invisible ones.
std::wstring CharacterName(wchar_t c);

// True when `text` can be sent; otherwise shows the message naming the field (a string
// resource) and the character, and returns false.
bool CheckSendable(int fieldNameId, const std::wstring& text);
bool CheckDialable(int fieldNameId, const std::wstring& phone);

}  // namespace links
