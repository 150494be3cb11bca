/*
 * Converts events between JSON and the Event struct and refuses malformed input with a readable
 * reason. Text passes a nesting test, then the JSON parser, then EventFromJson, which settles the
 * type and window before a Reader pulls out the fields that type allows. One overload goes on to
 * check the event against a snapshot. EventToJson goes the other way and shares the key and button
 * name tables with the reading side, so both directions agree on the spelling.
 */
#include "ui/EventJson.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include "ui/EventCheck.h"
#include "ui/Utf8.h"
#include "win32/Messages.h"
#include "win32/Styles.h"

namespace ui {

using nlohmann::json;

namespace {

// Used in both directions. If two names shared a code, both could be read but only the first would
// be written.
constexpr std::array<std::pair<std::string_view, int>, 10> kKeyNames{{
    {"enter", VK_RETURN},
    {"backspace", VK_BACK},
    {"escape", VK_ESCAPE},
    {"tab", VK_TAB},
    {"space", VK_SPACE},
    {"delete", VK_DELETE},
    {"left", VK_LEFT},
    {"up", VK_UP},
    {"right", VK_RIGHT},
    {"down", VK_DOWN},
}};
constexpr std::array<std::pair<std::string_view, int>, 4> kButtonNames{{
    {"ok", IDOK},
    {"cancel", IDCANCEL},
    {"yes", IDYES},
    {"no", IDNO},
}};

// The match is exact and case-sensitive: "enter" is found, "Enter" is not.
template <size_t N>
std::optional<int> Lookup(const std::array<std::pair<std::string_view, int>, N>& table,
                          std::string_view name) {
  for (const auto& [n, v] : table)
    if (n == name) return v;
  return std::nullopt;
}

// An empty result means the value has no name; EventToJson then writes the number itself.
template <size_t N>
std::string NameOf(const std::array<std::pair<std::string_view, int>, N>& table, int value) {
  for (const auto& [n, v] : table)
    if (v == value) return std::string(n);
  return {};
}

// Reads the fields of one event object; the first problem wins.
class Reader {
 public:
  // Keeps a reference, so the JSON object must outlive the Reader.
  explicit Reader(const json& j) : j_(j) {}
  std::optional<std::string> error;

  bool Has(const char* name) const { return j_.contains(name); }

  // After a problem the fallback is returned and reading goes on, so a value counts only if error
  // is still empty at the end.
  int Int(const char* name, bool required, int fallback = 0) {
    if (!Has(name)) {
      if (required) Fail(std::string("missing field \"") + name + "\"");
      return fallback;
    }
    const json& v = j_.at(name);
    if (!v.is_number_integer())
      return Fail(std::string("field \"") + name + "\" must be an integer"), fallback;
    auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return Fail(std::string("field \"") + name + "\" is out of range"), fallback;
    return int(n);
  }
  bool Bool(const char* name, bool fallback) {
    if (!Has(name)) return fallback;
    const json& v = j_.at(name);
    if (!v.is_boolean()) return Fail(std::string("field \"") + name + "\" must be true or false"), fallback;
    return v.get<bool>();
  }
  std::wstring Text(const char* name) {
    if (!Has(name)) return Fail(std::string("missing field \"") + name + "\""), std::wstring();
    const json& v = j_.at(name);
    if (!v.is_string()) return Fail(std::string("field \"") + name + "\" must be a string"), std::wstring();
    return FromUtf8(v.get_ref<const std::string&>());
  }
  // A name from a table, or an integer code.
  template <size_t N>
  int Named(const char* name, const std::array<std::pair<std::string_view, int>, N>& table) {
    if (!Has(name)) return Fail(std::string("missing field \"") + name + "\""), 0;
    const json& v = j_.at(name);
    // An integer need not be in the table: a key without a name can still be sent by its code. Int
    // repeats the type test and adds the range test.
    if (v.is_number_integer()) return Int(name, true);
    if (v.is_string()) {
      if (auto code = Lookup(table, v.get_ref<const std::string&>())) return *code;
      return Fail(std::string("unknown ") + name + " \"" + v.get<std::string>() + "\""), 0;
    }
    return Fail(std::string("field \"") + name + "\" must be a name or an integer"), 0;
  }
  void Fail(std::string reason) {
    if (!error) error = std::move(reason);
  }
  // Called before the values are read, and Fail keeps the first problem, so a misspelled "indx" is
  // reported as an unknown field and not as a missing "index".
  void OnlyFields(std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : j_.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || key == a;
      if (!known) Fail("unknown field \"" + key + "\"");
    }
  }

 private:
  const json& j_;
};

}  // namespace

// The type has to be known first, since it decides which other fields are allowed. Problems with
// the type or window return at once; those with the other fields collect in the Reader until the
// end.
std::variant<Event, EventError> EventFromJson(const json& j) {
  if (!j.is_object()) return EventError{"an event must be a JSON object"};
  if (!j.contains("type") || !j.at("type").is_string()) return EventError{"missing field \"type\""};
  const std::string& typeName = j.at("type").get_ref<const std::string&>();
  std::optional<EventType> type = EventTypeFromName(typeName);
  if (!type) return EventError{"unknown event type \"" + typeName + "\""};

  Reader r(j);
  Event e;
  e.type = *type;
  if (!j.contains("window")) return EventError{"missing field \"window\""};
  const json& window = j.at("window");
  // The parser stores a non-negative integer as unsigned, so -1, 5.0 and "5" all fail the first
  // test and the conversions after it cannot wrap. An object built in code must hold the handle in
  // an unsigned type too, as EventToJson does.
  if (!window.is_number_unsigned() || window.get<uint64_t>() == 0 || window.get<uint64_t>() > 0xFFFFFFFFu)
    return EventError{"field \"window\" must be a window handle (a positive integer)"};
  e.window = uint32_t(window.get<uint64_t>());

  switch (e.type) {
    case EventType::Click:
    case EventType::Ok:
    case EventType::Cancel:
      r.OnlyFields({"type", "window"});
      break;
    case EventType::TypeText:
      r.OnlyFields({"type", "window", "text"});
      e.text = r.Text("text");
      break;
    case EventType::SelectItem:
      r.OnlyFields({"type", "window", "index", "toggle", "activate"});
      e.index = r.Int("index", true);
      e.toggle = r.Bool("toggle", false);
      e.activate = r.Bool("activate", false);
      break;
    case EventType::Check:
      r.OnlyFields({"type", "window", "checked"});
      e.checked = r.Bool("checked", true);
      break;
    case EventType::ChangeTab:
    case EventType::HeaderClick:
      r.OnlyFields({"type", "window", "index"});
      e.index = r.Int("index", true);
      break;
    case EventType::DropDownClosed:
      r.OnlyFields({"type", "window", "index"});
      // The index may be left out here, unlike for the other events that have one: -1 means the
      // list closed with the selection kept.
      e.index = r.Int("index", false, -1);
      break;
    case EventType::SliderMoved:
      r.OnlyFields({"type", "window", "position"});
      e.position = r.Int("position", true);
      break;
    case EventType::PenDown:
      r.OnlyFields({"type", "window", "x", "y", "hold"});
      e.x = r.Int("x", true);
      e.y = r.Int("y", true);
      e.hold = r.Bool("hold", false);
      break;
    case EventType::PenUp:
      r.OnlyFields({"type", "window", "x", "y"});
      e.x = r.Int("x", true);
      e.y = r.Int("y", true);
      break;
    case EventType::Key:
      r.OnlyFields({"type", "window", "key"});
      e.key = r.Named("key", kKeyNames);
      break;
    case EventType::Answer:
      r.OnlyFields({"type", "window", "button"});
      e.button = r.Named("button", kButtonNames);
      break;
    case EventType::Spin:
      r.OnlyFields({"type", "window", "delta"});
      e.delta = r.Int("delta", true);
      break;
  }
  // After an error some fields of e hold only fallbacks, so the event is dropped as a whole.
  if (r.error) return EventError{*r.error};
  return e;
}

// Counts open brackets without building anything, so it is cheap to run before the parser. With
// maxDepth 2, {"a":[1]} passes because it reaches exactly 2, while {"a":[[1]]} is refused at the
// third bracket. Both bracket sorts count alike; whether they match is left to the parser.
bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // Brackets inside a string do not count, so the end of the string must be found correctly:
      // in "a\"[" the escaped quote does not close it, and the bracket stays text.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::variant<Event, EventError> ParseEventJson(std::string_view text) {
  // An event is one flat object; a deeply nested text would cost a node per bracket.
  if (!JsonNestingWithin(text, kMaxEventNesting)) return EventError{"the event is nested too deeply"};
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return EventError{"the event is not valid JSON"};
  return EventFromJson(j);
}

// A parse error passes through unchanged; only a well-formed event is checked against the
// snapshot.
std::variant<Event, EventError> ParseEventJson(std::string_view text, const Snapshot& snapshot) {
  auto parsed = ParseEventJson(text);
  if (auto* e = std::get_if<Event>(&parsed))
    if (auto reason = CheckEvent(snapshot, *e)) return EventError{*reason};
  return parsed;
}

// Writes only fields that EventFromJson allows for the type, since an extra one would make the
// event unreadable there.
json EventToJson(const Event& e) {
  json j = {{"type", std::string(EventTypeName(e.type))}, {"window", e.window}};
  switch (e.type) {
    case EventType::Click:
    case EventType::Ok:
    case EventType::Cancel:
      break;
    case EventType::TypeText:
      j["text"] = ToUtf8(e.text);
      break;
    case EventType::SelectItem:
      j["index"] = e.index;
      // Left out when false, which is what the reader assumes for a missing flag.
      if (e.toggle) j["toggle"] = true;
      if (e.activate) j["activate"] = true;
      break;
    case EventType::Check:
      j["checked"] = e.checked;
      break;
    case EventType::ChangeTab:
    case EventType::HeaderClick:
    case EventType::DropDownClosed:
      j["index"] = e.index;
      break;
    case EventType::SliderMoved:
      j["position"] = e.position;
      break;
    case EventType::PenDown:
      // Only PenDown may carry "hold"; the reader refuses it on PenUp. The coordinates are common
      // to both.
      j["hold"] = e.hold;
      [[fallthrough]];
    case EventType::PenUp:
      j["x"] = e.x;
      j["y"] = e.y;
      break;
    case EventType::Key:
      // A code without a name goes out as a number, which Named also accepts.
      if (std::string name = NameOf(kKeyNames, e.key); !name.empty())
        j["key"] = name;
      else
        j["key"] = e.key;
      break;
    case EventType::Answer:
      if (std::string name = NameOf(kButtonNames, e.button); !name.empty())
        j["button"] = name;
      else
        j["button"] = e.button;
      break;
    case EventType::Spin:
      j["delta"] = e.delta;
      break;
  }
  return j;
}

}  // namespace ui
