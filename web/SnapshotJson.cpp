/*
 * Turns a snapshot into JSON by walking its window stack, each window carrying its children nested
 * inside it. Wide texts become UTF-8 on the way, and a missing font or surface is written as null,
 * so that the keys stay the same for each window. The larger parts are built on their own and
 * moved into the result.
 */
#include "web/SnapshotJson.h"

#include "platform/Text.h"
#include "web/ControlWire.h"

namespace web {

using nlohmann::json;

namespace {

json RectJson(const ui::Rect& r) {
  // Braces whose items are all pairs starting with a string make a JSON object, not an array.
  return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

json ImageListsJson(const std::vector<ui::ImageListState>& lists) {
  // Made an array from the start: a default json is null, so a snapshot without image lists would
  // otherwise give null and not [].
  json out = json::array();
  for (const ui::ImageListState& l : lists)
    out.push_back({{"id", l.id},
                   {"width", l.width},
                   {"height", l.height},
                   {"count", l.images ? l.images->size() : 0},
                   {"revision", l.revision}});
  return out;
}

}  // namespace

json WindowToJson(const ui::WindowState& w) {
  json out = {{"handle", w.handle},
              {"id", w.id},
              {"kind", std::string(ui::KindName(w.kind))},
              {"className", w.className},
              {"text", platform::WideToUtf8(w.text)},
              {"rect", RectJson(w.rect)},
              {"dlu", RectJson(w.dlu)},
              {"visible", w.visible},
              {"enabled", w.enabled},
              {"focused", w.focused},
              {"noActivate", w.noActivate}};
  out["state"] = KindStateToJson(w.kind, w.state);  // assigned, not listed: an initializer list copies
  if (w.font)
    out["font"] = {
        {"face", platform::WideToUtf8(w.font->face)}, {"height", w.font->height}, {"weight", w.font->weight}};
  else
    out["font"] = nullptr;
  if (w.surface)
    out["surface"] = {
        {"revision", w.surface->revision}, {"width", w.surface->width}, {"height", w.surface->height}};
  else
    out["surface"] = nullptr;
  json children = json::array();
  // Recurses to the depth of the window tree; a window without children keeps the empty array.
  for (const ui::WindowState& child : w.children) children.push_back(WindowToJson(child));
  out["children"] = std::move(children);
  return out;
}

json SnapshotToJson(const ui::Snapshot& s) {
  json stack = json::array();
  for (const ui::WindowState& w : s.stack) stack.push_back(WindowToJson(w));
  json out = {{"revision", s.revision},
              {"tickMs", s.tickMs},
              {"lastEvent", s.lastEvent},
              {"idle", s.idle},
              {"rejected", {{"event", s.rejectedEvent}, {"reason", s.rejectedReason}}},
              {"busy",
               {{"on", s.busy.on},
                {"sinceMs", s.busy.sinceMs},
                {"waitingFor", platform::WideToUtf8(s.busy.waitingFor)},
                {"waitLimitMs", s.busy.waitLimitMs},
                {"waitStartMs", s.busy.waitStartMs},
                {"actionSinceMs", s.busy.actionSinceMs}}},
              {"screen", {{"width", s.screenWidth}, {"height", s.screenHeight}}},
              {"focus", s.focus},
              {"messageBox", s.messageBox},
              {"inputPanel", s.inputPanel}};
  // Moved in after the braces, since naming it inside them would copy the whole window tree.
  out["stack"] = std::move(stack);
  out["imageLists"] = ImageListsJson(s.imageLists);
  json line = json::array();
  for (const ui::StatusLineItem& item : s.statusLine)
    line.push_back({{"key", item.key}, {"text", platform::WideToUtf8(item.text)}, {"tone", item.tone}});
  out["statusLine"] = std::move(line);
  return out;
}

std::string SnapshotToJsonText(const ui::Snapshot& snapshot) {
  // Invalid UTF-8 is replaced by U+FFFD; the default handler would throw, and one bad byte in a
  // text would cost the page the whole snapshot.
  return SnapshotToJson(snapshot).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace web
