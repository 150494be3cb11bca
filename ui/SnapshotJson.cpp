/*
 * Turns a finished Snapshot into JSON, reading only the snapshot and never the live tree.
 * SnapshotToJson builds the outer object and calls WindowToJson for each window of the stack,
 * which recurses through the children and picks the control's own fields by visiting its state
 * variant with StateJson. Wide text is converted to UTF-8 on the way, and pixels are left out,
 * represented by sizes and revisions. SnapshotToJsonText then prints the result as one line.
 */
#include "ui/SnapshotJson.h"

#include "platform/Text.h"

namespace ui {

using nlohmann::json;

namespace {

// Starts from an explicit array so that no texts give [] and not null.
json Texts(const std::vector<std::wstring>& texts) {
  json out = json::array();
  for (const std::wstring& t : texts) out.push_back(platform::WideToUtf8(t));
  return out;
}

// A braced list of pairs that each begin with a string becomes an object, not an array. The json
// type sorts keys, so the printed order is height, width, x, y.
json RectJson(const Rect& r) { return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

// Visitor with one overload for each control state. A state type added to the variant needs an
// overload here, or std::visit in WindowToJson does not compile.
struct StateJson {
  // A window without state of its own gives {}, so "state" is an object for every kind.
  json operator()(const std::monostate&) const { return json::object(); }
  json operator()(const StaticState& s) const { return {{"align", s.align}, {"image", s.image}}; }
  json operator()(const ButtonState& s) const {
    return {{"check", s.check}, {"defaultButton", s.defaultButton}};
  }
  // Only the password flag is written here. The typed text goes out under the window's "text",
  // where the snapshot builder has already put one asterisk per character.
  json operator()(const EditState& s) const {
    return {{"maxLength", s.maxLength},
            {"password", s.password},
            {"digitsOnly", s.digitsOnly},
            {"readOnly", s.readOnly},
            {"multiline", s.multiline},
            {"align", s.align},
            {"hint", platform::WideToUtf8(s.hint)}};
  }
  json operator()(const ComboState& s) const {
    return {{"editable", s.editable},
            {"sorted", s.sorted},
            {"items", Texts(s.items)},
            {"selected", s.selected},
            {"maxLength", s.maxLength}};
  }
  json operator()(const ListViewState& s) const {
    // Columns and items are built apart because their number varies; both stay [] for an empty
    // list.
    json columns = json::array();
    for (const ListColumnState& c : s.columns)
      columns.push_back({{"title", platform::WideToUtf8(c.title)}, {"width", c.width}, {"format", c.format}});
    json items = json::array();
    for (const ListItemState& i : s.items)
      items.push_back({{"texts", Texts(i.texts)},
                       {"image", i.image},
                       {"selected", i.selected},
                       {"focused", i.focused},
                       {"cut", i.cut}});
    return {{"view", s.view},
            {"columns", columns},
            {"items", items},
            {"selectionMark", s.selectionMark},
            {"topIndex", s.topIndex},
            {"singleSelection", s.singleSelection},
            {"showSelectionAlways", s.showSelectionAlways},
            {"gridLines", s.gridLines},
            {"fullRowSelect", s.fullRowSelect},
            {"oneClickActivate", s.oneClickActivate},
            {"noColumnHeader", s.noColumnHeader},
            {"noScroll", s.noScroll},
            {"header", s.header},
            {"smallImages", s.smallImages},
            {"largeImages", s.largeImages}};
  }
  json operator()(const HeaderState& s) const {
    json items = json::array();
    for (const HeaderItemState& i : s.items)
      items.push_back({{"text", platform::WideToUtf8(i.text)},
                       {"width", i.width},
                       {"format", i.format},
                       {"ownerDrawn", i.ownerDrawn}});
    return {{"items", items}};
  }
  json operator()(const TabState& s) const { return {{"tabs", Texts(s.tabs)}, {"selected", s.selected}}; }
  json operator()(const SliderState& s) const {
    return {{"min", s.min}, {"max", s.max}, {"position", s.position}, {"vertical", s.vertical}};
  }
  json operator()(const UpDownState& s) const {
    return {{"min", s.min}, {"max", s.max}, {"position", s.position}, {"buddy", s.buddy}};
  }
  json operator()(const DialogState& s) const {
    return {{"modal", s.modal},
            {"fullScreen", s.fullScreen},
            {"okButton", s.okButton},
            {"icon", s.icon},
            {"bigIcon", s.bigIcon}};
  }
  json operator()(const SheetState& s) const { return {{"pages", Texts(s.pages)}, {"active", s.active}}; }
  json operator()(const MessageBoxState& s) const {
    return {{"caption", platform::WideToUtf8(s.caption)},
            {"buttons", s.buttons},
            {"icon", s.icon},
            {"defaultButton", s.defaultButton}};
  }
};

// The pictures themselves are not written. A reader can tell that they changed when the revision
// under the same id grows; a list without pictures counts 0.
json ImageListsJson(const std::vector<ImageListState>& lists) {
  json out = json::array();
  for (const ImageListState& l : lists)
    out.push_back({{"id", l.id},
                   {"width", l.width},
                   {"height", l.height},
                   {"count", l.images ? l.images->size() : 0},
                   {"revision", l.revision}});
  return out;
}

}  // namespace

// Converts the window and, by recursion, its whole subtree. The keys are the same for every
// window, with null or an empty array where there is nothing to tell.
json WindowToJson(const WindowState& w) {
  json out = {{"handle", w.handle},
              {"id", w.id},
              {"kind", std::string(KindName(w.kind))},
              {"className", w.className},
              {"text", platform::WideToUtf8(w.text)},
              {"rect", RectJson(w.rect)},
              {"dlu", RectJson(w.dlu)},
              {"visible", w.visible},
              {"enabled", w.enabled},
              {"focused", w.focused},
              {"noActivate", w.noActivate}};
  out["state"] = std::visit(StateJson{}, w.state);  // assigned, not listed: an initializer list copies
  // An absent font is written as null, so the key is there either way.
  if (w.font)
    out["font"] = {
        {"face", platform::WideToUtf8(w.font->face)}, {"height", w.font->height}, {"weight", w.font->weight}};
  else
    out["font"] = nullptr;
  // The revision changes with the published pixels, so a reader can compare it with the last one
  // seen to learn whether the picture is new.
  if (w.surface)
    out["surface"] = {
        {"revision", w.surface->revision}, {"width", w.surface->width}, {"height", w.surface->height}};
  else
    out["surface"] = nullptr;
  json children = json::array();
  for (const WindowState& child : w.children) children.push_back(WindowToJson(child));
  // Moved so that the finished subtree is not copied again at each level on the way up.
  out["children"] = std::move(children);
  return out;
}

// Revision, busy and event fields are written as they stand; BuildSnapshot leaves them to its
// caller, so they must be filled before this call.
json SnapshotToJson(const Snapshot& s) {
  json stack = json::array();
  for (const WindowState& w : s.stack) stack.push_back(WindowToJson(w));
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
  // Assigned after the braces for the same reason as the window state: listing it there would copy
  // every window.
  out["stack"] = std::move(stack);
  out["imageLists"] = ImageListsJson(s.imageLists);
  json line = json::array();
  for (const StatusLineItem& item : s.statusLine)
    line.push_back({{"key", item.key}, {"text", platform::WideToUtf8(item.text)}, {"tone", item.tone}});
  out["statusLine"] = std::move(line);
  return out;
}

std::string SnapshotToJsonText(const Snapshot& snapshot) {
  return SnapshotToJson(snapshot).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace ui
