/*
 * Makes a random secret, tests a text against it in constant time and picks one named value out of
 * a Cookie header. Generate has to start libsodium before it draws bytes. CookieValue returns an
 * owned string, which can go straight to Matches.
 */
#include "web/SessionToken.h"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace web {

SessionToken SessionToken::Generate() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // sodium_bin2hex also writes a closing NUL, so 32 bytes need 65 characters; pop_back then drops
  // the NUL and leaves 64 digits.
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  sodium_memzero(bytes.data(), bytes.size());
  return SessionToken(std::move(hex));
}

bool SessionToken::Matches(std::string_view candidate) const {
  // The length of the token is no secret (it is fixed); only equal lengths are compared.
  if (text_.empty() || candidate.size() != text_.size()) return false;
  return sodium_memcmp(candidate.data(), text_.data(), text_.size()) == 0;
}

std::optional<std::string> CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    size_t end = header.find(';');
    std::string_view pair = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    while (!pair.empty() && pair.back() == ' ') pair.remove_suffix(1);
    // Splits at the first '=', so "s=a=b" yields "a=b".
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos || pair.substr(0, eq) != name) continue;
    std::string_view value = pair.substr(eq + 1);
    // A lone quote is both front and back, hence the minimum of two characters.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace web
