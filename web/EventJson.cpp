/*
 * Converts user-interface events between JSON and ui::Event. Incoming text is checked for nesting
 * depth and parsed; EventFromJson then settles the type and window itself and leaves the other
 * fields to the type's row in kEventWire, which reads them through a Reader. A Reader carries on
 * after a problem and remembers the first one, so its error must be tested before the Event is
 * used. One overload also checks the event against a snapshot. Problems with an event's form come
 * back as EventError values, and writing uses the same table in the other direction.
 */
#include "web/EventJson.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "platform/Text.h"
#include "ui/EventCheck.h"
#include "win32/Messages.h"
#include "win32/Styles.h"

namespace web {

using nlohmann::json;
using ui::Event;
using ui::EventType;

namespace {

// Read in both directions, so a name or code entered twice would be found only at its first entry.
// A key that is not listed can still travel as its integer code.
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

template <size_t N>
std::optional<int> Lookup(const std::array<std::pair<std::string_view, int>, N>& table,
                          std::string_view name) {
  // The comparison is exact, case included: "enter" is found, "Enter" is not.
  for (const auto& [n, v] : table)
    if (n == name) return v;
  return std::nullopt;
}

template <size_t N>
std::string NameOf(const std::array<std::pair<std::string_view, int>, N>& table, int value) {
  for (const auto& [n, v] : table)
    if (v == value) return std::string(n);
  // An empty string means that the code has no name; the writers then send the number.
  return {};
}

// Reads the fields of one event object; the first problem wins.
class Reader {
 public:
  // Only a reference is kept, so the JSON value must outlive the Reader.
  explicit Reader(const json& j) : j_(j) {}
  // After a failure the read methods still return a value, the fallback or an empty one, so this
  // is the only sign that something went wrong.
  std::optional<std::string> error;

  bool Has(const char* name) const { return j_.contains(name); }

  // An optional field may be absent, but once present it must be valid: a wrong type is an error
  // and does not quietly become the fallback.
  int Int(const char* name, bool required, int fallback = 0) {
    if (!Has(name)) {
      if (required) Fail(std::string("missing field \"") + name + "\"");
      return fallback;
    }
    const json& v = j_.at(name);
    // The parser stores 1.0 as a floating-point number, so it is refused too. The comma records
    // the error and still returns the fallback in one statement.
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
    return platform::Utf8ToWide(v.get_ref<const std::string&>());
  }
  // A name from a table, or an integer code.
  template <size_t N>
  int Named(const char* name, const std::array<std::pair<std::string_view, int>, N>& table) {
    if (!Has(name)) return Fail(std::string("missing field \"") + name + "\""), 0;
    const json& v = j_.at(name);
    // The integer is not looked up in the table, which is what lets codes without a name through.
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
  // Every field besides "type" and "window" must be one of `fields` (nullptr: unused).
  template <size_t N>
  void OnlyFields(const std::array<const char*, N>& fields) {
    // The library's default object type keeps its keys sorted, so of two unknown fields the
    // alphabetically first is reported.
    for (const auto& [key, value] : j_.items()) {
      bool known = key == "type" || key == "window";
      // The null test must come first: comparing a std::string with a null pointer is undefined.
      for (const char* f : fields) known = known || (f && key == f);
      if (!known) Fail("unknown field \"" + key + "\"");
    }
  }

 private:
  const json& j_;
};

// The wire form of each event type: its fields besides "type" and "window", how they are
// read into an Event and written back. A new event type adds its row here.
struct EventWire {
  EventType type;
  std::array<const char*, 3> fields;
  // This and write are null for types that have no further fields, so both are tested before the
  // call.
  void (*read)(Reader& r, Event& e);
  void (*write)(const Event& e, json& j);
};

void ReadText(Reader& r, Event& e) { e.text = r.Text("text"); }
void WriteText(const Event& e, json& j) { j["text"] = platform::WideToUtf8(e.text); }

void ReadSelection(Reader& r, Event& e) {
  e.index = r.Int("index", true);
  e.toggle = r.Bool("toggle", false);
  e.activate = r.Bool("activate", false);
}
// The flags are written only when true, and ReadSelection takes absent ones as false, so a plain
// selection carries just its index and still reads back the same.
void WriteSelection(const Event& e, json& j) {
  j["index"] = e.index;
  if (e.toggle) j["toggle"] = true;
  if (e.activate) j["activate"] = true;
}

// An event without the field counts as checked; WriteChecked always states the value.
void ReadChecked(Reader& r, Event& e) { e.checked = r.Bool("checked", true); }
void WriteChecked(const Event& e, json& j) { j["checked"] = e.checked; }

void ReadIndex(Reader& r, Event& e) { e.index = r.Int("index", true); }
// Without an index the event gets -1. WriteIndex then writes that -1 out, which reads back as the
// same event.
void ReadOptionalIndex(Reader& r, Event& e) { e.index = r.Int("index", false, -1); }
void WriteIndex(const Event& e, json& j) { j["index"] = e.index; }

void ReadPosition(Reader& r, Event& e) { e.position = r.Int("position", true); }
void WritePosition(const Event& e, json& j) { j["position"] = e.position; }

void ReadPoint(Reader& r, Event& e) {
  e.x = r.Int("x", true);
  e.y = r.Int("y", true);
}
void WritePoint(const Event& e, json& j) {
  j["x"] = e.x;
  j["y"] = e.y;
}
void ReadPenDown(Reader& r, Event& e) {
  ReadPoint(r, e);
  e.hold = r.Bool("hold", false);
}
void WritePenDown(const Event& e, json& j) {
  j["hold"] = e.hold;
  WritePoint(e, j);
}

void ReadKey(Reader& r, Event& e) { e.key = r.Named("key", kKeyNames); }
// VK_RETURN goes out as "enter", an unlisted key as its number. Named accepts both forms, so the
// code survives a round trip.
void WriteKey(const Event& e, json& j) {
  if (std::string name = NameOf(kKeyNames, e.key); !name.empty())
    j["key"] = name;
  else
    j["key"] = e.key;
}

void ReadButton(Reader& r, Event& e) { e.button = r.Named("button", kButtonNames); }
void WriteButton(const Event& e, json& j) {
  if (std::string name = NameOf(kButtonNames, e.button); !name.empty())
    j["button"] = name;
  else
    j["button"] = e.button;
}

void ReadDelta(Reader& r, Event& e) { e.delta = r.Int("delta", true); }
void WriteDelta(const Event& e, json& j) { j["delta"] = e.delta; }

using T = EventType;
// The field names must agree with what the row's read function asks for: a field that is read but
// not listed is refused as unknown, and one that is listed but not read is silently ignored.
const std::array<EventWire, 15> kEventWire{{
    {T::Click, {}, nullptr, nullptr},
    {T::TypeText, {"text"}, ReadText, WriteText},
    {T::SelectItem, {"index", "toggle", "activate"}, ReadSelection, WriteSelection},
    {T::Check, {"checked"}, ReadChecked, WriteChecked},
    {T::ChangeTab, {"index"}, ReadIndex, WriteIndex},
    {T::DropDownClosed, {"index"}, ReadOptionalIndex, WriteIndex},
    {T::SliderMoved, {"position"}, ReadPosition, WritePosition},
    {T::PenDown, {"x", "y", "hold"}, ReadPenDown, WritePenDown},
    {T::PenUp, {"x", "y"}, ReadPoint, WritePoint},
    {T::Key, {"key"}, ReadKey, WriteKey},
    {T::Ok, {}, nullptr, nullptr},
    {T::Cancel, {}, nullptr, nullptr},
    {T::Answer, {"button"}, ReadButton, WriteButton},
    {T::HeaderClick, {"index"}, ReadIndex, WriteIndex},
    {T::Spin, {"delta"}, ReadDelta, WriteDelta},
}};

const EventWire& WireOf(EventType type) {
  for (const EventWire& wire : kEventWire)
    if (wire.type == type) return wire;
  return kEventWire[0];  // every type has its row (EventTypeFromName only gives those)
}

}  // namespace

// The checks up to the window return at once, because the type decides which other fields are
// allowed. From OnlyFields on, problems gather in the Reader and are tested once at the end.
std::variant<Event, EventError> EventFromJson(const json& j) {
  if (!j.is_object()) return EventError{"an event must be a JSON object"};
  if (!j.contains("type") || !j.at("type").is_string()) return EventError{"missing field \"type\""};
  const std::string& typeName = j.at("type").get_ref<const std::string&>();
  std::optional<EventType> type = ui::EventTypeFromName(typeName);
  if (!type) return EventError{"unknown event type \"" + typeName + "\""};

  Reader r(j);
  Event e;
  e.type = *type;
  if (!j.contains("window")) return EventError{"missing field \"window\""};
  const json& window = j.at("window");
  // The upper limit keeps the cast below exact: 4294967295 passes, 4294967296 does not. Parsed
  // non-negative integers count as unsigned, but a json value built in code from a signed int does
  // not and is refused even when positive.
  if (!window.is_number_unsigned() || window.get<uint64_t>() == 0 || window.get<uint64_t>() > 0xFFFFFFFFu)
    return EventError{"field \"window\" must be a window handle (a positive integer)"};
  e.window = uint32_t(window.get<uint64_t>());

  const EventWire& wire = WireOf(e.type);
  // Runs before the row's read function, so an event with both an unknown and a missing field is
  // reported for the unknown one.
  r.OnlyFields(wire.fields);
  if (wire.read) wire.read(r, e);
  if (r.error) return EventError{*r.error};
  return e;
}

// One pass over the text that builds nothing and does not check that brackets pair up; that is
// left to the parser. With maxDepth 2, {"a":[1]} passes, while {"a":[[1]]} fails at the third
// opening bracket.
bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash covers just the character after it. In "a\"[" the middle quote therefore does
      // not end the string, and the bracket is not counted.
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
      // A stray closing bracket can take the depth below zero; the parser later stops with an
      // error at that same bracket.
      --depth;
    }
  }
  return true;
}

std::variant<Event, EventError> ParseEventJson(std::string_view text) {
  // An event is one flat object; a deeply nested text would cost a node per bracket.
  if (!JsonNestingWithin(text, kMaxEventNesting)) return EventError{"the event is nested too deeply"};
  // The null is an unused callback, and false turns exceptions off: malformed text gives a
  // discarded value, tested next.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return EventError{"the event is not valid JSON"};
  return EventFromJson(j);
}

// The snapshot is consulted only for an event that parsed; a parse error is passed on unchanged.
std::variant<Event, EventError> ParseEventJson(std::string_view text, const ui::Snapshot& snapshot) {
  auto parsed = ParseEventJson(text);
  if (auto* e = std::get_if<Event>(&parsed))
    if (auto reason = ui::CheckEvent(snapshot, *e)) return EventError{*reason};
  return parsed;
}

// Type and window are common to all events, and the row adds the rest. A SelectItem for window 5
// with index 2 and both flags false gets just "index": 2 besides them.
json EventToJson(const Event& e) {
  json j = {{"type", std::string(ui::EventTypeName(e.type))}, {"window", e.window}};
  if (const EventWire& wire = WireOf(e.type); wire.write) wire.write(e, j);
  return j;
}

}  // namespace web
