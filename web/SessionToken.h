#pragma once
// The secret of one run of the front-end: printed in the URL at start, then kept by the
// browser in a cookie. Every request has to show it.
#include <optional>
#include <string>
#include <string_view>

namespace web {

class SessionToken {
 public:
  // 32 random bytes from libsodium, as 64 lower-case hex digits.
  static SessionToken Generate();
  explicit SessionToken(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  // Compares in constant time, so the answer's timing tells nothing of the token.
  bool Matches(std::string_view candidate) const;

 private:
  std::string text_;
};

// The value of cookie `name` in a Cookie header ("a=1; b=2"), if present.
std::optional<std::string> CookieValue(std::string_view cookieHeader, std::string_view name);

}  // namespace web
