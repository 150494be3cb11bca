// The routes of the front-end: the client's files, the long-polled state, events and the
// surfaces of custom windows. Whatever a request holds, the answer is a status with a
// reason; nothing reaches the user interface unchecked.
#include <algorithm>
#include <charconv>

#include "ui/EventJson.h"
#include "web/ServerImpl.h"
#include "web/StateJson.h"
#include "web/StaticFiles.h"

namespace web {

namespace {

// The library compresses "application/json" for clients that accept it; brotli takes
// about 15 ms for a snapshot, which is most of the time a change needs to reach the page
// and buys nothing on loopback. With its charset named the type is sent as it is.
constexpr const char* kJson = "application/json; charset=utf-8";

void Fail(httplib::Response& response, int status, const std::string& reason) {
  response.status = status;
  response.set_content(
      nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      kJson);
}

std::optional<uint64_t> ParseNumber(const std::string& text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A query parameter that must be a number when present.
bool NumberParam(const httplib::Request& request, httplib::Response& response, const char* name,
                 std::optional<uint64_t>& out) {
  if (!request.has_param(name)) return true;
  out = ParseNumber(request.get_param_value(name));
  if (!out) Fail(response, 400, std::string("parameter \"") + name + "\" must be a whole number");
  return out.has_value();
}

void SendPicture(httplib::Response& response, const PngCache::Picture& picture, const std::string& error) {
  if (!picture.png) return Fail(response, 404, error);
  response.set_header("X-Revision", std::to_string(picture.revision));
  response.set_content(reinterpret_cast<const char*>(picture.png->data()), picture.png->size(), "image/png");
}

}  // namespace

void Server::Impl::InstallRoutes() {
  http->Get(R"(/[A-Za-z0-9._-]*)", [](const httplib::Request& request, httplib::Response& response) {
    const StaticFile* file = FindStaticFile(request.path);
    if (!file) return Fail(response, 404, "no such file");
    response.set_content(file->body.data(), file->body.size(), std::string(file->contentType));
  });

  // GET /api/state?since=N[&wait=V][&timeout=MS]: the first snapshot above revision N, or
  // the latest once the wait status is no longer version V or the time is up.
  http->Get("/api/state", [this](const httplib::Request& request, httplib::Response& response) {
    std::optional<uint64_t> since, waitSeen, timeout;
    if (!NumberParam(request, response, "since", since) ||
        !NumberParam(request, response, "wait", waitSeen) ||
        !NumberParam(request, response, "timeout", timeout))
      return;
    auto limit = config.longPollLimit;
    if (timeout && std::chrono::milliseconds(*timeout) < limit) limit = std::chrono::milliseconds(*timeout);
    WaitForNews(since.value_or(0), waitSeen, limit);
    std::shared_ptr<const ui::Snapshot> snapshot = ui.Latest();
    WaitStatus::View wait = config.waitStatus ? config.waitStatus->Current() : WaitStatus::View{};
    response.set_content(StateJsonText(*snapshot, wait, WaitVersion(), ui.NowMs()), kJson);
  });

  // POST /api/event with one event as JSON (ui/README.md): 200 {"sequence": n} once queued.
  http->Post("/api/event", [this](const httplib::Request& request, httplib::Response& response) {
    auto parsed = ui::ParseEventJson(request.body);
    if (auto* error = std::get_if<ui::EventError>(&parsed)) return Fail(response, 400, error->reason);
    ui::PostResult result = ui.Post(std::get<ui::Event>(parsed));
    if (!result.accepted) return Fail(response, 400, result.reason);
    response.set_content(nlohmann::json{{"sequence", result.sequence}}.dump(), kJson);
  });

  // GET /api/surface/<handle>.png: the pixels of a custom window at its current revision.
  http->Get(R"(/api/surface/(\d{1,10})\.png)",
            [this](const httplib::Request& request, httplib::Response& response) {
              std::optional<uint64_t> handle = ParseNumber(request.matches[1]);
              if (!handle || *handle > 0xFFFFFFFFu) return Fail(response, 404, "no such window");
              std::string error;
              SendPicture(response, pictures.Surface(*ui.Latest(), uint32_t(*handle), error), error);
            });

  // GET /api/imagelist/<list>/<index>.png: one image of an image list a list view shows.
  http->Get(R"(/api/imagelist/(\d{1,10})/(\d{1,6})\.png)", [this](const httplib::Request& request,
                                                                  httplib::Response& response) {
    std::optional<uint64_t> list = ParseNumber(request.matches[1]);
    std::optional<uint64_t> index = ParseNumber(request.matches[2]);
    if (!list || *list > 0xFFFFFFFFu || !index) return Fail(response, 404, "no such image list");
    std::string error;
    SendPicture(response, pictures.ImageListImage(*ui.Latest(), uint32_t(*list), int(*index), error), error);
  });

  // GET /api/picture/<id>.png[?size=N]: an icon (at N pixels) or bitmap of the program's
  // resources, as a picture static shows it.
  http->Get(
      R"(/api/picture/(\d{1,6})\.png)", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<uint64_t> size;
        if (!NumberParam(request, response, "size", size)) return;
        int edge = int(std::clamp<uint64_t>(size.value_or(32), 1, 128));
        std::string error;
        SendPicture(response, pictures.Resource(int(*ParseNumber(request.matches[1])), edge, error), error);
      });
}

}  // namespace web
