/*
 * Masks a line byte by byte with a small state machine that starts afresh at each comma. Append
 * passes bytes to Take, which collects a field's start until ClassifyFieldStart can tell a key
 * from plain text, then either copies bytes through or hands them to TakeSecret. EndField and
 * EndLine settle whatever is still undecided, and EndLine must follow the last piece or the held
 * bytes are not written. The buffer held_ has two roles: the whole field so far while undecided,
 * and at most the last three bytes of a value while masking.
 */
#include "receiver/SecretMasker.h"

#include <array>
#include <cctype>

namespace receiver {
namespace {

constexpr std::array<std::string_view, 3> kSecretKeys = {"PIN", "PWD", "LGN"};
constexpr std::string_view kMask = "***";
constexpr size_t kKeySize = 3;
constexpr size_t kChecksumSize = 3;  // "*hh"

bool IsSecretKey(std::string_view field) {
  for (std::string_view key : kSecretKeys) {
    if (field == key) return true;
  }
  return false;
}

// An empty text matches too, and a text longer than a key cannot. "P" fits PIN and PWD, while "GP"
// fits none.
bool IsKeyPrefix(std::string_view text) {
  for (std::string_view key : kSecretKeys) {
    if (key.substr(0, text.size()) == text) return true;
  }
  return false;
}

// The cast matters because isxdigit is undefined for negative char values, which bytes above 127
// can be.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A secret key followed by one separator that is not a letter or digit ("PWD:").
bool HasKeyedPrefix(std::string_view field) {
  return field.size() > kKeySize && IsSecretKey(field.substr(0, kKeySize)) &&
         !std::isalnum(static_cast<unsigned char>(field[kKeySize]));
}

// "PWD:secret": the keyed prefix and a value of at least one byte.
bool IsKeyedSecret(std::string_view field) { return field.size() > kKeySize + 1 && HasKeyedPrefix(field); }

bool IsChecksum(std::string_view text) {
  return text.size() == kChecksumSize && text[0] == '*' && IsHex(text[1]) && IsHex(text[2]);
}

// "*", "*h" or "*hh": the value read so far may still be the line's checksum alone.
bool IsChecksumPrefix(std::string_view text) {
  if (text.empty() || text.size() > kChecksumSize || text[0] != '*') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!IsHex(text[i])) return false;
  }
  return true;
}

bool EndsWithChecksum(std::string_view text) {
  return text.size() >= kChecksumSize && IsChecksum(text.substr(text.size() - kChecksumSize));
}

enum class Start { kUndecided, kPlain, kKeyed };

// What the first bytes of a field make of it before the field ends.
Start ClassifyFieldStart(std::string_view field) {
  if (field.size() <= kKeySize) return IsKeyPrefix(field) ? Start::kUndecided : Start::kPlain;
  if (!HasKeyedPrefix(field)) return Start::kPlain;
  // "PWD:" alone may still end here with an empty value, which must stay unmasked.
  if (field.size() == kKeySize + 1) return Start::kUndecided;
  // "PWD*5A" at the end of the line is the key and the checksum, not a keyed value.
  if (field[kKeySize] == '*' && field.size() <= kKeySize + kChecksumSize) {
    bool hex = true;
    for (size_t i = kKeySize + 1; i < field.size(); ++i) hex = hex && IsHex(field[i]);
    if (hex) return Start::kUndecided;
  }
  return Start::kKeyed;
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

void SecretMasker::Append(std::string_view piece, std::string& out) {
  for (const char c : piece) {
    if (c == '\r') {
      ++heldCrs_;
      continue;
    }
    // A CR followed by more bytes belongs to the line, so the held ones go first to keep the
    // order.
    for (; heldCrs_ > 0; --heldCrs_) Take('\r', out);
    Take(c, out);
  }
}

void SecretMasker::Take(char c, std::string& out) {
  if (c == ',') return EndField(out);
  switch (field_) {
    case Field::kPlain:
      out += c;
      return;
    case Field::kSecretValue:
      return TakeSecret(c, out);
    case Field::kUndecided:
      break;
  }
  held_ += c;
  switch (ClassifyFieldStart(held_)) {
    case Start::kUndecided:
      return;
    case Start::kPlain:
      out += held_;
      held_.clear();
      field_ = Field::kPlain;
      return;
    case Start::kKeyed: {
      // The value is copied out before held_ is cleared, because TakeSecret fills held_ again from
      // these bytes.
      const std::string value = held_.substr(kKeySize + 1);
      out.append(held_, 0, kKeySize + 1);
      held_.clear();
      field_ = Field::kSecretValue;
      maskWritten_ = false;
      for (const char v : value) TakeSecret(v, out);
      return;
    }
  }
}

void SecretMasker::TakeSecret(char c, std::string& out) {
  held_ += c;
  if (!maskWritten_) {
    // Nothing is written while the value could be the checksum alone: "*5A" waits, and a further
    // byte brings the mask.
    if (IsChecksumPrefix(held_)) return;
    out += kMask;
    maskWritten_ = true;
  }
  // Keeping three bytes is enough to find a checksum at the line's end: "abc*5A" leaves "*5A"
  // here.
  if (held_.size() > kChecksumSize) held_.erase(0, held_.size() - kChecksumSize);
}

void SecretMasker::EndField(std::string& out) {
  Field next = Field::kUndecided;
  switch (field_) {
    case Field::kPlain:
      break;
    case Field::kSecretValue:
      // A value such as "*5" was still waiting as a possible checksum; the comma proves it is a
      // value.
      if (!maskWritten_ && !held_.empty()) out += kMask;
      break;
    case Field::kUndecided:
      if (IsKeyedSecret(held_)) {
        out.append(held_, 0, kKeySize + 1);
        out += kMask;
      } else {
        out += held_;
        // A field that is exactly a key makes the next field secret: "PWD,abc" becomes "PWD,***".
        if (IsSecretKey(held_)) next = Field::kSecretValue;
      }
      break;
  }
  out += ',';
  held_.clear();
  maskWritten_ = false;
  field_ = next;
}

void SecretMasker::EndLine(std::string& out) {
  switch (field_) {
    case Field::kPlain:
      break;
    case Field::kSecretValue:
      // This holds whether or not the mask was written: "abc*5A" gives "****5A", and an empty
      // value gives just "*5A".
      if (IsChecksum(held_)) {
        out += held_;
      } else if (!maskWritten_ && !held_.empty()) {
        out += kMask;
      }
      break;
    case Field::kUndecided: {
      const std::string_view field = held_;
      // The checksum is split off before the test, so "PWD*5A" stays as it is, while "PWD*5" has
      // no full checksum and becomes "PWD****".
      const size_t checksum = EndsWithChecksum(field) ? field.size() - kChecksumSize : field.size();
      if (IsKeyedSecret(field.substr(0, checksum))) {
        out.append(held_, 0, kKeySize + 1);
        out += kMask;
        out += field.substr(checksum);
      } else {
        out += held_;
      }
      break;
    }
  }
  Reset();
}

void SecretMasker::Reset() {
  field_ = Field::kUndecided;
  held_.clear();
  maskWritten_ = false;
  heldCrs_ = 0;
}

std::string MaskSecrets(std::string_view line) {
  // An LF is an ordinary byte to the masker, so it has to go before Append.
  line = WithoutLineEnd(line);
  std::string out;
  out.reserve(line.size());
  SecretMasker masker;
  masker.Append(line, out);
  masker.EndLine(out);
  return out;
}

}  // namespace receiver
