// Reading and writing the registry export format.
#include <cstdio>
#include <cwctype>

#include "platform/RegistryDocument.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Run compares the first non-blank line with these exactly, case included. The match sets wide_,
// which decides whether string data in hex form is read as UTF-16LE or as 8-bit text.
constexpr std::wstring_view kHeader5 = L"Windows Registry Editor Version 5.00";
constexpr std::wstring_view kHeader4 = L"REGEDIT4";

// Registry value types that appear as hex(N) in the file.
constexpr int kTypeString = 1;
constexpr int kTypeExpandString = 2;
constexpr int kTypeBinary = 3;
constexpr int kTypeDword = 4;
constexpr int kTypeMultiString = 7;

// The file's bytes as text: UTF-16LE after its BOM, UTF-8 (BOM optional), or, for
// old 8-bit files that are not UTF-8, one character per byte.
std::wstring DecodeFile(std::string_view bytes) {
  // The casts matter where char is signed: a byte 0xFF would be -1 there and never equal 0xFF.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    return FromUtf16Le(std::string(bytes.substr(2)));
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // The header is not known yet, so the bytes alone decide. "Caf" followed by a lone E9 is not
  // valid UTF-8 and falls through to the loop, which makes it U+00E9.
  if (IsValidUtf8(bytes)) return Utf8ToWide(bytes);
  std::wstring text;
  for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

std::wstring_view TrimLeft(std::wstring_view s) {
  while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
  return s;
}

// Also drops the CR of a CR LF ending, since NextLine splits at LF alone.
std::wstring_view TrimRight(std::wstring_view s) {
  while (!s.empty() && (s.back() == L' ' || s.back() == L'\t' || s.back() == L'\r')) s.remove_suffix(1);
  return s;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool StartsWith(std::wstring_view s, std::wstring_view prefix) {
  return s.size() >= prefix.size() && RegistryNamesEqual(s.substr(0, prefix.size()), prefix);
}

// A quoted name or string at the start of s ('"' ... '"', with \\ and \" escapes).
// Advances s past the closing quote.
std::optional<std::wstring> TakeQuoted(std::wstring_view& s) {
  if (s.empty() || s.front() != L'"') return std::nullopt;
  std::wstring out;
  size_t i = 1;
  for (; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (c == L'"') break;
    // A backslash before any other character is kept as it stands, so \n in a file is two
    // characters, not a line break.
    if (c == L'\\' && i + 1 < s.size() && (s[i + 1] == L'\\' || s[i + 1] == L'"')) {
      out += s[++i];
    } else {
      out += c;
    }
  }
  // No closing quote was found; s has not been moved.
  if (i >= s.size()) return std::nullopt;
  s.remove_prefix(i + 1);
  return out;
}

// The text of string data given as bytes, cut at its first NUL, so the stored terminator does not
// become part of the value. In an 8-bit file 25,54,25,00 gives "%T%".
std::wstring StringFromBytes(const std::vector<uint8_t>& bytes, bool wide) {
  std::wstring text;
  if (wide) {
    text = FromUtf16Le(std::string(bytes.begin(), bytes.end()));
  } else {
    text = DecodeFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  const auto nul = text.find(L'\0');
  if (nul != std::wstring::npos) text.resize(nul);
  return text;
}

// Reads one text, once. Run takes lines from NextLine and hands them to KeyLine, which picks
// currentKey_, or ValueLine, which stores under it. A helper that fails leaves its reason through
// Error and returns false; Run then reports it with lineNumber_, the last line read, so an error
// in continued hex data names the continuation line.
class Parser {
 public:
  explicit Parser(std::wstring text) : text_(std::move(text)) {}

  // The result has either a document or an error: one bad line discards all that was read before
  // it. Text with no lines, or blank ones alone, gives an empty document without any header.
  RegistryParseResult Run() {
    RegistryParseResult result;
    bool headerSeen = false;
    while (NextLine()) {
      const std::wstring_view line = TrimLeft(TrimRight(line_));
      if (line.empty()) continue;
      if (!headerSeen) {
        if (line == kHeader5) {
          wide_ = true;
        } else if (line == kHeader4) {
          wide_ = false;
        } else {
          return Fail(
              "not a registry file: the first line must be \"Windows Registry Editor Version 5.00\" or "
              "\"REGEDIT4\"");
        }
        headerSeen = true;
        continue;
      }
      if (line.front() == L';') continue;  // a comment
      const bool ok = line.front() == L'[' ? KeyLine(line) : ValueLine(line);
      if (!ok) return Fail(reason_);
    }
    result.document = std::move(document_);
    return result;
  }

 private:
  RegistryParseResult Fail(const std::string& reason) {
    RegistryParseResult result;
    result.error = {lineNumber_, reason};
    return result;
  }

  bool Error(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }

  bool NextLine() {
    if (position_ >= text_.size()) return false;  // a final newline starts no line
    const size_t end = text_.find(L'\n', position_);
    const size_t stop = end == std::wstring::npos ? text_.size() : end;
    line_ = std::wstring_view(text_).substr(position_, stop - position_);
    // Steps over the LF. After a last line without one this is size() + 1, which the >= test above
    // still catches.
    position_ = stop + 1;
    ++lineNumber_;
    return true;
  }

  bool KeyLine(std::wstring_view line) {
    // Searching from the right lets a key name contain "]": "[A]b]" names the key "A]b".
    const size_t close = line.rfind(L']');
    if (close == std::wstring_view::npos || close != line.size() - 1)
      return Error("a key line must end with \"]\"");
    std::wstring_view path = line.substr(1, close - 1);
    const bool remove = !path.empty() && path.front() == L'-';
    if (remove) path.remove_prefix(1);
    if (path.empty()) return Error("empty key name");
    // Looks for a separator right where a part should start. In "A\\B" with two backslashes the
    // second is found at start = 2, an empty part; in "A\" start reaches the end of the path with
    // nothing left.
    for (size_t start = 0;;) {
      const size_t slash = path.find(L'\\', start);
      if (slash == start || (slash == std::wstring_view::npos && start == path.size()))
        return Error("empty part in key name");
      if (slash == std::wstring_view::npos) break;
      start = slash + 1;
    }
    if (remove) {
      document_.DeleteTree(path);
      // Value lines after a deletion are still checked but stored nowhere. keySeen_ is set all the
      // same, so they do not fail as values before the first key.
      currentKey_.reset();
    } else {
      document_.Create(path);
      currentKey_ = std::wstring(path);
    }
    keySeen_ = true;
    return true;
  }

  bool ValueLine(std::wstring_view line) {
    if (!keySeen_) return Error("a value before the first key");
    std::wstring name;
    // "@" leaves the name empty, which is how the document holds a key's default value;
    // SerializeRegistry turns it back into "@".
    if (line.front() == L'@') {
      line.remove_prefix(1);
    } else {
      auto quoted = TakeQuoted(line);
      if (!quoted) return Error("a value name must be quoted");
      name = std::move(*quoted);
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != L'=') return Error("expected \"=\" after the value name");
    line = TrimLeft(line.substr(1));

    RegistryEntry entry;
    entry.name = name;
    // Deletions apply in file order, so they remove a value set by an earlier line and leave a
    // later one alone.
    if (line == L"-") {
      if (currentKey_) document_.DeleteValue(*currentKey_, name);
      return true;
    }
    if (!line.empty() && line.front() == L'"') {
      auto text = TakeQuoted(line);
      if (!text) return Error("unterminated string");
      if (!TrimLeft(line).empty()) return Error("text after the closing quote");
      entry.value.type = RegistryValue::Type::String;
      entry.value.text = std::move(*text);
    } else if (StartsWith(line, L"dword:")) {
      const auto digits = line.substr(6);
      // Eight digits of four bits fill the 32 bits exactly, so the shift below loses nothing.
      // Blanks are not skipped here: a space after the colon counts as a bad digit.
      if (digits.empty() || digits.size() > 8) return Error("a dword needs 1 to 8 hex digits");
      uint32_t value = 0;
      for (wchar_t c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return Error("a dword needs 1 to 8 hex digits");
        value = value << 4 | static_cast<uint32_t>(d);
      }
      entry.value.type = RegistryValue::Type::Dword;
      entry.value.dword = value;
    } else if (StartsWith(line, L"hex")) {
      // May read further lines through NextLine. The views held here stay valid, because they
      // point into text_ and not into line_ itself.
      if (!HexValue(line.substr(3), entry)) return false;
    } else {
      return Error("unknown value type");
    }
    if (currentKey_) document_.SetEntry(*currentKey_, std::move(entry));
    return true;
  }

  // "hex:" or "hex(N):" then comma-separated bytes; a line ending in "\" goes on.
  bool HexValue(std::wstring_view rest, RegistryEntry& entry) {
    int type = kTypeBinary;
    if (!rest.empty() && rest.front() == L'(') {
      const size_t close = rest.find(L')');
      // close is one more than the number of digits: 1 means "()", and above 9 means more than
      // eight digits, which would not fit in number.
      if (close == std::wstring_view::npos || close == 1 || close > 9) return Error("bad hex(type)");
      uint32_t number = 0;
      for (wchar_t c : rest.substr(1, close - 1)) {
        const int d = HexDigit(c);
        if (d < 0) return Error("bad hex(type)");
        number = number << 4 | static_cast<uint32_t>(d);
      }
      // The type must stay non-negative as an int, because SerializeRegistry takes a negative
      // foreignType to mean that there is none.
      if (number > 0x7FFFFFFF) return Error("bad hex(type)");
      type = static_cast<int>(number);
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != L':') return Error("expected \":\" after hex");
    rest.remove_prefix(1);

    std::vector<uint8_t> bytes;
    for (;;) {
      rest = TrimRight(rest);
      const bool goesOn = !rest.empty() && rest.back() == L'\\';
      if (goesOn) rest.remove_suffix(1);
      if (!HexBytes(rest, bytes)) return false;
      if (!goesOn) break;
      // A failed NextLine does not advance lineNumber_, so the error names the line with the
      // dangling backslash.
      if (!NextLine()) return Error("hex data goes on past the end of the file");
      // Continuation lines bypass the checks in Run: a blank one ends the data, and a comment
      // there is a bad hex byte.
      rest = TrimLeft(line_);
    }

    if (type == kTypeBinary) {
      entry.value.type = RegistryValue::Type::Binary;
      entry.value.binary = std::move(bytes);
    } else if (type == kTypeDword && bytes.size() == 4) {
      entry.value.type = RegistryValue::Type::Dword;
      // Without the cast the top byte would be shifted as an int, and 0x80 or more would reach the
      // sign bit.
      entry.value.dword = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    } else if (type == kTypeString) {
      entry.value.type = RegistryValue::Type::String;
      entry.value.text = StringFromBytes(bytes, wide_);
    } else {
      // Kept as read; queries see an expandable string as text, the rest as bytes.
      // Strings of an 8-bit file become UTF-16LE, so that the rewritten (version 5)
      // file means the same.
      if (!wide_ && (type == kTypeExpandString || type == kTypeMultiString)) {
        const std::string utf16 = ToUtf16Le(
            DecodeFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        bytes.assign(utf16.begin(), utf16.end());
      }
      entry.foreignType = type;
      // Copied, not moved: both branches below still read bytes.
      entry.foreignBytes = bytes;
      if (type == kTypeExpandString) {
        entry.value.type = RegistryValue::Type::String;
        // Wide whatever the header said, because 8-bit data was converted just above.
        entry.value.text = StringFromBytes(bytes, true);
      } else {
        entry.value.type = RegistryValue::Type::Binary;
        entry.value.binary = std::move(bytes);
      }
    }
    return true;
  }

  // Appends to bytes, so the lines of one value add up. Each byte needs exactly two digits: "01,2"
  // fails at the 2.
  bool HexBytes(std::wstring_view s, std::vector<uint8_t>& bytes) {
    s = TrimLeft(s);
    if (s.empty()) return true;  // "hex:" with no data, or a continuation's end
    for (;;) {
      s = TrimLeft(s);
      if (s.size() < 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0) return Error("bad hex byte");
      bytes.push_back(static_cast<uint8_t>(HexDigit(s[0]) << 4 | HexDigit(s[1])));
      s = TrimLeft(s.substr(2));
      if (s.empty()) return true;
      if (s.front() != L',') return Error("hex bytes must be separated by \",\"");
      s.remove_prefix(1);
      if (TrimLeft(s).empty()) return true;  // a trailing comma before a continuation
    }
  }

  std::wstring text_;
  size_t position_ = 0;
  // A view into text_, which must therefore not change after construction.
  std::wstring_view line_;
  int lineNumber_ = 0;
  bool wide_ = true;
  bool keySeen_ = false;
  std::optional<std::wstring> currentKey_;
  RegistryDocument document_;
  std::string reason_;
};

// The reverse of TakeQuoted. Escaping after the conversion to UTF-8 works byte by byte, since the
// bytes of a multi-byte character are all 0x80 or above and cannot look like a quote or backslash.
std::string Quote(const std::wstring& text) {
  std::string out = "\"";
  for (char c : WideToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool NeedsHexForm(const std::wstring& text) {
  for (wchar_t c : text)
    if (c < 0x20 || c == 0x7F) return true;  // a line break would end the line early
  return false;
}

// prefixLength is the width already taken by the name and "=", so that the first line wraps at the
// same column as the rest.
std::string HexData(int type, const std::vector<uint8_t>& bytes, size_t prefixLength) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(type));
  std::string out = type == kTypeBinary ? "hex:" : buffer;
  size_t column = prefixLength + out.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
    out += buffer;
    column += 2;
    if (i + 1 < bytes.size()) {
      out += ',';
      ++column;
      // Tested only after a comma with more bytes to come, so the data never ends in a backslash.
      // A continuation line starts at column 2 and each byte adds 3: after 25 bytes it is at 77
      // and wraps.
      if (column > 76) {  // wrapped as an export wraps long data
        out += "\\\n  ";
        column = 2;
      }
    }
  }
  return out;
}

}  // namespace

RegistryParseResult ParseRegistryText(std::string_view bytes) { return Parser(DecodeFile(bytes)).Run(); }

// Writes UTF-8 without a BOM, LF line ends and the version 5 header, whatever form the document
// was read from. Comments are gone, since the parser skips them.
std::string SerializeRegistry(const RegistryDocument& document) {
  std::string out = "Windows Registry Editor Version 5.00\n";
  for (const auto& key : document.Keys()) {
    out += "\n[" + WideToUtf8(key.path) + "]\n";
    for (const auto& entry : key.entries) {
      std::string line = entry.name.empty() ? "@" : Quote(entry.name);
      line += '=';
      // Comes before the switch because value holds just the form queries see: an hex(2) string
      // would otherwise be written as a plain quoted one and lose its type.
      if (entry.foreignType >= 0) {
        line += HexData(entry.foreignType, entry.foreignBytes, line.size());
      } else {
        switch (entry.value.type) {
          case RegistryValue::Type::String: {
            // A string value ends at its first NUL, as readers of it see it.
            const std::wstring text = entry.value.text.substr(0, entry.value.text.find(L'\0'));
            if (NeedsHexForm(text)) {
              std::string bytes = ToUtf16Le(text);
              // The terminating NUL as one UTF-16 unit; StringFromBytes cuts it off again on
              // reading.
              bytes.append(2, '\0');
              line += HexData(kTypeString, std::vector<uint8_t>(bytes.begin(), bytes.end()), line.size());
            } else {
              line += Quote(text);
            }
            break;
          }
          case RegistryValue::Type::Dword: {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "dword:%08x", entry.value.dword);
            line += buffer;
            break;
          }
          case RegistryValue::Type::Binary:
            line += HexData(kTypeBinary, entry.value.binary, line.size());
            break;
        }
      }
      out += line + "\n";
    }
  }
  return out;
}

}  // namespace platform
