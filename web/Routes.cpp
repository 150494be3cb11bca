// The routes of the front-end: the client's files, events and the surfaces of custom
// windows. Whatever a request holds, the answer is a status with a
// reason; nothing reaches the user interface unchecked.
#include <algorithm>
#include <charconv>

#include "web/EventJson.h"
#include "web/ServerImpl.h"
#include "web/StaticFiles.h"

namespace web {

namespace {

// No compression is offered; the charset is named so that clients and tests read the
// type as it is.
constexpr const char* kJson = "application/json; charset=utf-8";

// A query parameter that must be a number when present.
bool NumberParam(const HttpRequest& request, HttpResponse& response, const char* name,
                 std::optional<uint64_t>& out) {
  if (!request.HasParam(name)) return true;
  out = ParseWholeNumber(request.Param(name));
  if (!out) Fail(response, 400, std::string("parameter \"") + name + "\" must be a whole number");
  return out.has_value();
}

void SendPicture(HttpResponse& response, const PngCache::Picture& picture, const std::string& error) {
  if (!picture.png) return Fail(response, 404, error);
  response.SetHeader("X-Revision", std::to_string(picture.revision));
  response.SetContent(std::string(reinterpret_cast<const char*>(picture.png->data()), picture.png->size()),
                      "image/png");
}

}  // namespace

std::optional<uint64_t> ParseWholeNumber(std::string_view text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Fail(HttpResponse& response, int status, const std::string& reason) {
  response.status = status;
  response.SetContent(
      nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      kJson);
}

void Server::Impl::InstallRoutes() {
  auto add = [this](const char* method, const char* pattern,
                    std::function<void(const HttpRequest&, HttpResponse&)> handle) {
    routes.push_back({method, std::regex(pattern), std::move(handle)});
  };

  add("GET", R"(/[A-Za-z0-9._-]*)", [](const HttpRequest& request, HttpResponse& response) {
    const StaticFile* file = FindStaticFile(request.path);
    if (!file) return Fail(response, 404, "no such file");
    response.SetContent(std::string(file->body), std::string(file->contentType));
  });

  // GET /api/state is the long-poll of LongPolls.cpp.

  // POST /api/event with one event as JSON (ui/README.md): 200 {"sequence": n} once queued.
  add("POST", "/api/event", [this](const HttpRequest& request, HttpResponse& response) {
    auto parsed = ParseEventJson(request.body);
    if (auto* error = std::get_if<EventError>(&parsed)) return Fail(response, 400, error->reason);
    ui::PostResult result = ui.Post(std::get<ui::Event>(parsed));
    if (!result.accepted) return Fail(response, 400, result.reason);
    response.SetContent(nlohmann::json{{"sequence", result.sequence}}.dump(), kJson);
  });

  // POST /api/cancel-wait: the user cancels the long receiver wait under way (the
  // user-interface thread is blocked in it, so this does not go through the loop).
  add("POST", "/api/cancel-wait", [this](const HttpRequest&, HttpResponse& response) {
    if (!config.waitStatus || !config.waitStatus->Cancel())
      return Fail(response, 409, "no wait that can be cancelled");
    response.SetContent(nlohmann::json{{"cancelled", true}}.dump(), kJson);
  });

  // GET /api/surface/<handle>.png: the pixels of a custom window at its current revision.
  add("GET", R"(/api/surface/(\d{1,10})\.png)", [this](const HttpRequest& request, HttpResponse& response) {
    std::optional<uint64_t> handle = ParseWholeNumber(request.matches[1]);
    if (!handle || *handle > 0xFFFFFFFFu) return Fail(response, 404, "no such window");
    std::string error;
    SendPicture(response, pictures.Surface(*ui.Latest(), uint32_t(*handle), error), error);
  });

  // GET /api/imagelist/<list>/<index>.png: one image of an image list a list view shows.
  add("GET", R"(/api/imagelist/(\d{1,10})/(\d{1,6})\.png)",
      [this](const HttpRequest& request, HttpResponse& response) {
        std::optional<uint64_t> list = ParseWholeNumber(request.matches[1]);
        std::optional<uint64_t> index = ParseWholeNumber(request.matches[2]);
        if (!list || *list > 0xFFFFFFFFu || !index) return Fail(response, 404, "no such image list");
        std::string error;
        SendPicture(response, pictures.ImageListImage(*ui.Latest(), uint32_t(*list), int(*index), error),
                    error);
      });

  // GET /api/picture/<id>.png[?size=N]: an icon (at N pixels) or bitmap of the program's
  // resources, as a picture static shows it.
  add("GET", R"(/api/picture/(\d{1,6})\.png)", [this](const HttpRequest& request, HttpResponse& response) {
    std::optional<uint64_t> size;
    if (!NumberParam(request, response, "size", size)) return;
    int edge = int(std::clamp<uint64_t>(size.value_or(32), 1, 128));
    std::string error;
    SendPicture(response, pictures.Resource(int(*ParseWholeNumber(request.matches[1])), edge, error), error);
  });
}

}  // namespace web
