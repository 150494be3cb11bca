/*
 * Covers the HTTP work that needs no connection: decoding a query, looking up parameters and
 * headers, and turning a response into bytes. Lookups scan vectors of pairs in order, so
 * duplicates survive; header names go through EqualsIgnoringCase, while parameter names must match
 * exactly. SetHeader and SetContent fill a response, and Serialize then derives the status line
 * and length from its current state.
 */
#include "web/HttpMessage.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace web {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Both digits are checked before either is used, so a bad or cut-off escape is copied as it
// stands: "%2F" gives "/", but "%zz" and a final "%2" stay unchanged.
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

constexpr std::array<std::pair<int, std::string_view>, 16> kReasons{{
    {100, "Continue"},
    {200, "OK"},
    {400, "Bad Request"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {411, "Length Required"},
    {413, "Payload Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {503, "Service Unavailable"},
    {505, "HTTP Version Not Supported"},
}};

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, and a plain char may be
           // negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Splits before decoding, so an escaped separator stays inside its name or value: "a%26b=1" is one
// pair, "a&b" and "1".
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> params;
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view item = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (item.empty()) continue;
    // Only the first '=' separates: "a=b=c" gives "a" and "b=c".
    size_t equals = item.find('=');
    if (equals == std::string_view::npos)
      params.emplace_back(PercentDecode(item), "");
    else
      params.emplace_back(PercentDecode(item.substr(0, equals)), PercentDecode(item.substr(equals + 1)));
  }
  return params;
}

std::string_view StatusReason(int status) {
  for (const auto& [code, reason] : kReasons)
    if (code == status) return reason;
  return "Unknown";
}

bool HttpRequest::HasParam(std::string_view name) const {
  return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
}

std::string HttpRequest::Param(std::string_view name) const {
  for (const auto& [n, v] : params)
    if (n == name) return v;
  return {};
}

size_t HttpRequest::HeaderCount(std::string_view name) const {
  return size_t(std::count_if(headers.begin(), headers.end(),
                              [&](const auto& h) { return EqualsIgnoringCase(h.first, name); }));
}

// The index counts only headers of this name, because && skips the decrement for others: with
// index 1, the first match lowers it to 0 and the second is returned.
std::string HttpRequest::Header(std::string_view name, size_t index) const {
  for (const auto& [n, v] : headers)
    if (EqualsIgnoringCase(n, name) && index-- == 0) return v;
  return {};
}

bool HttpRequest::WantsClose() const {
  std::string connection = Header("Connection");
  if (EqualsIgnoringCase(connection, "close")) return true;
  // Without a Connection header, HTTP/1.0 closes and HTTP/1.1 stays open.
  return http10 && !EqualsIgnoringCase(connection, "keep-alive");
}

void HttpResponse::SetHeader(std::string name, std::string value) {
  // A replaced header keeps its place and the spelling it was first given.
  for (auto& [n, v] : headers)
    if (EqualsIgnoringCase(n, name)) {
      v = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::SetContent(std::string content, std::string contentType) {
  body = std::move(content);
  SetHeader("Content-Type", std::move(contentType));
}

std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (EqualsIgnoringCase(n, name)) return v;
  return {};
}

std::string HttpResponse::Serialize(bool keepAlive, bool withBody) const {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(StatusReason(status)) + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  // An empty body still gets a length of 0, so a client on a kept connection knows where the
  // answer ends.
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (withBody) out += body;
  return out;
}

}  // namespace web
