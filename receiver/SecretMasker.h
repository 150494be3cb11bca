#pragma once
// Masks the secret values of a line: the value after every "PIN", "PWD" or "LGN" field,
// and the value of a keyed field such as "PWD:secret", become "***"; empty values stay
// empty. A checksum "*hh" at the very end of the line is kept apart so that it never
// counts as a value.
//
// The masker reads the line in pieces, as a serial line delivers it, and carries what it
// knows from one piece to the next (a key was just seen, a field may still turn out to
// be a key, a value is being masked), so a line cut anywhere masks exactly as the whole
// line would: the pieces' outputs joined are the whole line's output.
#include <cstddef>
#include <string>
#include <string_view>

namespace receiver {

class SecretMasker {
 public:
  // Appends to out the masked form of the next piece of the line as far as it is
  // decided. The start of a field that may still become a key, and the end of a value
  // that may be the checksum, are held until more of the line arrives (a few bytes).
  void Append(std::string_view piece, std::string& out);
  // The line ends (its CR LF not included): appends what is held, masked, and starts
  // over for the next line. CRs at the end of the line are dropped.
  void EndLine(std::string& out);
  // Forgets the line in progress, writing nothing.
  void Reset();

 private:
  enum class Field {
    kUndecided,    // held_ is the field so far; it may still become a key
    kPlain,        // the field is written as it arrives
    kSecretValue,  // a secret value; held_ is its last bytes (maybe the checksum)
  };

  void Take(char c, std::string& out);
  void TakeSecret(char c, std::string& out);
  void EndField(std::string& out);

  Field field_ = Field::kUndecided;
  std::string held_;
  bool maskWritten_ = false;
  size_t heldCrs_ = 0;  // CRs not yet written: they are dropped if the line ends after them
};

// The whole line masked (its CR LF dropped).
std::string MaskSecrets(std::string_view line);

}  // namespace receiver
