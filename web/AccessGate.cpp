// Every request shows the session token, in its query (the URL printed at start) or in
// the cookie the first page load sets; anything else gets 403, whatever it asks for.
// A request must also name this program in its Host (unless --allow-remote), so that a
// page whose name was rebound to 127.0.0.1 cannot use a token it learnt; and a request
// that changes anything must come from the program's own page: JSON (which another page
// cannot send without a preflight, refused for want of the token) and neither an Origin
// nor a Sec-Fetch-Site that says another page sent it.
#include <charconv>

#include "web/ServerImpl.h"

namespace web {

namespace {

bool IsSafeMethod(const std::string& method) { return method == "GET" || method == "HEAD"; }

// Splits "host:port", "[v6]:port", "host" or "[v6]"; false when malformed.
bool SplitHostHeader(std::string_view value, std::string& host, std::optional<int>& port) {
  std::string_view rest;
  if (!value.empty() && value[0] == '[') {
    size_t close = value.find(']');
    if (close == std::string_view::npos) return false;
    host = std::string(value.substr(1, close - 1));
    rest = value.substr(close + 1);
  } else {
    size_t colon = value.find(':');
    host = std::string(value.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : value.substr(colon);
  }
  if (host.empty()) return false;
  if (rest.empty()) return true;
  if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) return false;
  int number = 0;
  auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), number);
  if (ec != std::errc() || end != rest.data() + rest.size()) return false;
  port = number;
  return true;
}

std::string MediaType(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  std::string lower(type);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

void SetCommonHeaders(HttpResponse& response) {
  // The page runs only its own script and style; program text can never become markup
  // that loads or runs anything.
  response.SetHeader("Content-Security-Policy",
                     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                     "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
  response.SetHeader("X-Content-Type-Options", "nosniff");
  response.SetHeader("X-Frame-Options", "DENY");
  response.SetHeader("Referrer-Policy", "no-referrer");  // the page's URL holds the token
  response.SetHeader("Cache-Control", "no-store");
}

bool Server::Impl::HasToken(const HttpRequest& request) const {
  if (request.HasParam("token") && token.Matches(request.Param("token"))) return true;
  std::string name = "ombrel_session_" + std::to_string(port);
  for (size_t i = 0; i < request.HeaderCount("Cookie"); ++i)
    if (auto value = CookieValue(request.Header("Cookie", i), name); value && token.Matches(*value))
      return true;
  return false;
}

bool Server::Impl::Admits(const HttpRequest& request, HttpResponse& response) const {
  auto refuse = [&response](int status, const std::string& reason) {
    response.status = status;
    response.refusal = true;  // the connection closes after it
    response.SetContent(reason + "\n", "text/plain; charset=utf-8");
    return false;
  };
  if (!config.listen.allowRemote) {
    std::string host;
    std::optional<int> hostPort;
    if (request.HeaderCount("Host") != 1 || !SplitHostHeader(request.Header("Host"), host, hostPort) ||
        (hostPort && *hostPort != port) ||
        !(EqualsIgnoringCase(host, "localhost") || IsLoopbackHost(host) || host == config.listen.host))
      return refuse(403,
                    "403 Forbidden: the request is not addressed to this program (Host must be "
                    "localhost or a loopback address).");
  }
  if (!HasToken(request))
    return refuse(
        403,
        "403 Forbidden: open the URL that the program printed when it started; it holds the session "
        "token.");
  if (!IsSafeMethod(request.method)) {
    if (MediaType(request.Header("Content-Type")) != "application/json")
      return refuse(415, "415 Unsupported Media Type: requests that change anything are JSON.");
    std::string site = request.Header("Sec-Fetch-Site");
    std::string origin = request.Header("Origin");
    if ((!site.empty() && site != "same-origin") ||
        (request.HasHeader("Origin") && !EqualsIgnoringCase(origin, "http://" + request.Header("Host"))))
      return refuse(403, "403 Forbidden: the request comes from another page.");
  }
  return true;
}

}  // namespace web
