// Every request shows the session token, in its query (the URL printed at start) or in
// the cookie the first page load sets; anything else gets 403, whatever it asks for.
#include "web/ServerImpl.h"

namespace web {

namespace {

void SetCommonHeaders(httplib::Response& response) {
  // The page runs only its own script and style; program text can never become markup
  // that loads or runs anything.
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                      "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Referrer-Policy", "no-referrer");  // the page's URL holds the token
  response.set_header("Cache-Control", "no-store");
}

}  // namespace

bool Server::Impl::Admits(const httplib::Request& request) const {
  if (request.has_param("token") && token.Matches(request.get_param_value("token"))) return true;
  std::string name = "ombrel_session_" + std::to_string(port);
  for (size_t i = 0; i < request.get_header_value_count("Cookie"); ++i)
    if (auto value = CookieValue(request.get_header_value("Cookie", i), name); value && token.Matches(*value))
      return true;
  return false;
}

void Server::Impl::InstallAccessGate() {
  http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    SetCommonHeaders(response);
    if (!Admits(request)) {
      response.status = 403;
      response.set_content(
          "403 Forbidden: open the URL that the program printed when it started; it holds the session "
          "token.\n",
          "text/plain; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (request.has_param("token") && token.Matches(request.get_param_value("token")))
      response.set_header("Set-Cookie", "ombrel_session_" + std::to_string(port) + "=" + token.Text() +
                                            "; Path=/; HttpOnly; SameSite=Strict");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content("{\"error\":\"internal error\"}", "application/json");
  });
}

}  // namespace web
