/*
 * Turns the state held by a snapshot window into the JSON object that goes out with it. Each state
 * type has a small writer that names its fields, and a table pairs window kinds with functions
 * that first check that the variant holds the type their writer takes. KindStateToJson goes
 * through that table by kind, and when the state does not fit the kind, it goes through it again
 * by type. Nothing is kept between calls, and wide strings are converted to UTF-8 on the way out.
 */
#include "web/ControlWire.h"

#include <array>
#include <optional>

#include "platform/Text.h"

namespace web {

using nlohmann::json;

namespace {

// Starts from json::array() so that an empty list goes out as []; a default-constructed json would
// go out as null.
json Texts(const std::vector<std::wstring>& texts) {
  json out = json::array();
  for (const std::wstring& t : texts) out.push_back(platform::WideToUtf8(t));
  return out;
}

// Kinds without a state of their own still give an object, so a reader finds {} and not null.
json NoState(const std::monostate&) { return json::object(); }

// The library takes a braced list for an object when each element is a pair that starts with a
// string. The writers here depend on that; an element of another shape would turn the whole result
// into an array.
json StaticJson(const ui::StaticState& s) { return {{"align", s.align}, {"image", s.image}}; }

json ButtonJson(const ui::ButtonState& s) { return {{"check", s.check}, {"defaultButton", s.defaultButton}}; }

json EditJson(const ui::EditState& s) {
  return {{"maxLength", s.maxLength},
          {"password", s.password},
          {"digitsOnly", s.digitsOnly},
          {"readOnly", s.readOnly},
          {"multiline", s.multiline},
          {"align", s.align},
          {"hint", platform::WideToUtf8(s.hint)}};
}

json ComboJson(const ui::ComboState& s) {
  return {{"editable", s.editable},
          {"sorted", s.sorted},
          {"items", Texts(s.items)},
          {"selected", s.selected},
          {"maxLength", s.maxLength}};
}

json ListViewJson(const ui::ListViewState& s) {
  // An explicit array for the same reason as in Texts: a list without columns must still give [].
  json columns = json::array();
  for (const ui::ListColumnState& c : s.columns)
    columns.push_back({{"title", platform::WideToUtf8(c.title)}, {"width", c.width}, {"format", c.format}});
  json items = json::array();
  for (const ui::ListItemState& i : s.items)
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

json HeaderJson(const ui::HeaderState& s) {
  json items = json::array();
  for (const ui::HeaderItemState& i : s.items)
    items.push_back({{"text", platform::WideToUtf8(i.text)},
                     {"width", i.width},
                     {"format", i.format},
                     {"ownerDrawn", i.ownerDrawn}});
  // Both pairs of braces are needed: {"items", items} alone would become an array of two elements.
  return {{"items", items}};
}

json TabJson(const ui::TabState& s) { return {{"tabs", Texts(s.tabs)}, {"selected", s.selected}}; }

json SliderJson(const ui::SliderState& s) {
  return {{"min", s.min}, {"max", s.max}, {"position", s.position}, {"vertical", s.vertical}};
}

json UpDownJson(const ui::UpDownState& s) {
  return {{"min", s.min}, {"max", s.max}, {"position", s.position}, {"buddy", s.buddy}};
}

json DialogJson(const ui::DialogState& s) {
  return {{"modal", s.modal},
          {"fullScreen", s.fullScreen},
          {"okButton", s.okButton},
          {"icon", s.icon},
          {"bigIcon", s.bigIcon}};
}

json SheetJson(const ui::SheetState& s) { return {{"pages", Texts(s.pages)}, {"active", s.active}}; }

json MessageBoxJson(const ui::MessageBoxState& s) {
  return {{"caption", platform::WideToUtf8(s.caption)},
          {"buttons", s.buttons},
          {"icon", s.icon},
          {"defaultButton", s.defaultButton}};
}

// A row writes the state of its kind; nullopt when the state is of another kind's type.
template <class State, json (*Write)(const State&)>
std::optional<json> Row(const ui::KindState& state) {
  // get_if gives null where std::get would throw, so a row can be tried on any state. The Edit row
  // given a ComboState returns nullopt, and the caller moves on.
  if (const auto* s = std::get_if<State>(&state)) return Write(*s);
  return std::nullopt;
}

// The writers take different parameter types and so have no common pointer type; Row wraps each of
// them in this one signature, which lets the table hold them together.
struct ControlWireRow {
  ui::WindowKind kind;
  std::optional<json> (*state)(const ui::KindState&);
};

using K = ui::WindowKind;
// Raise the size along with a new row: too small does not compile, and too large leaves a row with
// a null function that the second loop of KindStateToJson could call. Order matters only to that
// loop, where the first row of a type wins. Three kinds share ButtonState and three share
// std::monostate, but each group has a single writer, so the result is the same.
constexpr std::array<ControlWireRow, 17> kRows{{
    {K::Static, Row<ui::StaticState, StaticJson>},
    {K::Button, Row<ui::ButtonState, ButtonJson>},
    {K::CheckBox, Row<ui::ButtonState, ButtonJson>},
    {K::RadioButton, Row<ui::ButtonState, ButtonJson>},
    {K::GroupBox, Row<std::monostate, NoState>},
    {K::Edit, Row<ui::EditState, EditJson>},
    {K::ComboBox, Row<ui::ComboState, ComboJson>},
    {K::ListView, Row<ui::ListViewState, ListViewJson>},
    {K::Header, Row<ui::HeaderState, HeaderJson>},
    {K::Tab, Row<ui::TabState, TabJson>},
    {K::Slider, Row<ui::SliderState, SliderJson>},
    {K::UpDown, Row<ui::UpDownState, UpDownJson>},
    {K::Custom, Row<std::monostate, NoState>},
    {K::Dialog, Row<ui::DialogState, DialogJson>},
    {K::PropertySheet, Row<ui::SheetState, SheetJson>},
    {K::PropertyPage, Row<std::monostate, NoState>},
    {K::MessageBox, Row<ui::MessageBoxState, MessageBoxJson>},
}};

}  // namespace

// For kind Slider with a ButtonState, the Slider row gives nullopt; the second loop then starts
// from the top, Static refuses as well, and Button writes check and defaultButton.
json KindStateToJson(ui::WindowKind kind, const ui::KindState& state) {
  for (const ControlWireRow& row : kRows)
    if (row.kind == kind)
      if (auto out = row.state(state)) return *out;
  // A state that is not its window's kind's (a picture put together by hand): the form of
  // the kind whose state it is.
  for (const ControlWireRow& row : kRows)
    if (auto out = row.state(state)) return *out;
  // Reached only when no row takes the type the variant holds; the caller still gets an object.
  return json::object();
}

}  // namespace web
