#pragma once
// One HTTP/1.1 request as the server's own connection layer reads it, and the answer a
// route fills in. Header names compare without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

struct HttpRequest {
  std::string method;                                        // "GET", "POST", ...
  std::string target;                                        // as sent: "/api/state?since=3"
  std::string path;                                          // the target up to '?'
  std::vector<std::pair<std::string, std::string>> params;   // the query, percent-decoded
  std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
  std::string body;
  bool http10 = false;               // HTTP/1.0: the connection closes after the answer
  std::vector<std::string> matches;  // the groups of the route pattern that matched

  bool HasParam(std::string_view name) const;
  std::string Param(std::string_view name) const;  // the first value, "" when absent
  size_t HeaderCount(std::string_view name) const;
  std::string Header(std::string_view name, size_t index = 0) const;  // "" when absent
  bool HasHeader(std::string_view name) const { return HeaderCount(name) > 0; }
  // Whether the client asked for the connection to close after this answer.
  bool WantsClose() const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // A refusal (of access, not of a malformed event): the connection closes after it, and
  // the connection layer never counts that client among the page's.
  bool refusal = false;

  void SetHeader(std::string name, std::string value);
  void SetContent(std::string content, std::string contentType);
  std::string Header(std::string_view name) const;
  // The bytes on the wire: status line, headers (with Content-Length and Connection), body.
  // An answer to HEAD has the same headers (Content-Length included) and no body.
  std::string Serialize(bool keepAlive, bool withBody = true) const;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// "a=1&b=%2F" into name/value pairs; '+' is a space; malformed escapes stay as they are.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);
std::string_view StatusReason(int status);

}  // namespace web
