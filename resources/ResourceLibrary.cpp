/*
 * Turns the JSON text of a translation into a Library and makes it the one the lookups see.
 * ParseLibrary works down through ParseDialog and ParseControl and gives up on the whole text at
 * the first part that fails. Only a complete library is moved into Kept() and then published
 * through the atomic pointer, so a refused text leaves the previous state in force.
 * DialogTemplateToJson goes the other way and writes a template in the form the parser reads.
 */
#include "resources/ResourceLibrary.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/SettingsFiles.h"
#include "platform/Text.h"
#include "resources/LibraryStore.h"

namespace resources {

using nlohmann::json;

namespace {

// A translation is tens of kilobytes; a bigger file is not read (README.md).
constexpr size_t kMaxLibraryBytes = 16 * 1024 * 1024;

// Lookups read this without a lock. LoadResourceLibraryText stores it only after the library is
// fully built, so a reader gets either nullptr or a finished library.
std::atomic<const Library*> current{nullptr};
std::mutex keepMutex;
// Owns the loaded libraries; entries are added and not removed. Holding them by unique_ptr keeps
// their addresses fixed when the vector grows, which the raw pointer in current depends on. Call
// with keepMutex held.
std::vector<std::unique_ptr<Library>>& Kept() {
  static std::vector<std::unique_ptr<Library>> kept;
  return kept;
}

// Templates describe a handheld screen: anything larger is a mistake, and would overflow
// the pixel arithmetic.
constexpr int kMaxUnits = 2000;

struct TypeName {
  ControlType type;
  const char* name;
};
// Read in both directions: ParseControl looks up the type by name, DialogTemplateToJson the name
// by type. A new ControlType needs a row here, or it is written as "static" and its name is
// refused on reading.
constexpr TypeName kTypeNames[] = {
    {ControlType::Static, "static"},     {ControlType::Button, "button"},     {ControlType::Edit, "edit"},
    {ControlType::ComboBox, "combobox"}, {ControlType::ListView, "listview"}, {ControlType::Tab, "tab"},
    {ControlType::Slider, "slider"},     {ControlType::UpDown, "updown"},     {ControlType::Custom, "custom"},
};

// Reads one field with its type checked; records the first problem.
class Fields {
 public:
  // Holds references to the JSON value and the error text, so both must outlive the object.
  Fields(const json& j, std::string where, std::string& error)
      : j_(j), where_(std::move(where)), error_(error) {}
  // A missing optional field gives the fallback silently; other problems give it too but are
  // recorded. Callers can therefore read several fields in a row and test the error once.
  int Int(const char* name, bool required, int fallback = 0) {
    if (!j_.contains(name)) {
      if (required) Fail(std::string("missing \"") + name + "\"");
      return fallback;
    }
    const json& v = j_.at(name);
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
      return Fail(std::string("\"") + name + "\" must be an integer"), fallback;
    return int(v.get<int64_t>());
  }
  // Read apart from Int because a style may use bit 31: 2147483648 is accepted here but is above
  // INT32_MAX. The JSON parser stores a number as unsigned only when it has no minus sign, so -1
  // is refused.
  DWORD Style(const char* name) {
    if (!j_.contains(name)) return 0;
    const json& v = j_.at(name);
    if (!v.is_number_unsigned() || v.get<uint64_t>() > 0xFFFFFFFFu)
      return Fail(std::string("\"") + name + "\" must be an unsigned 32-bit integer"), 0;
    return DWORD(v.get<uint64_t>());
  }
  bool Bool(const char* name, bool fallback) {
    if (!j_.contains(name)) return fallback;
    if (!j_.at(name).is_boolean())
      return Fail(std::string("\"") + name + "\" must be true or false"), fallback;
    return j_.at(name).get<bool>();
  }
  std::wstring Text(const char* name) {
    if (!j_.contains(name)) return {};
    if (!j_.at(name).is_string())
      return Fail(std::string("\"") + name + "\" must be a string"), std::wstring();
    return platform::Utf8ToWide(j_.at(name).get_ref<const std::string&>());
  }
  // The first problem wins, as later ones may only follow from a fallback value. The error text
  // must be empty when parsing starts.
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + ": " + what;
  }

 private:
  const json& j_;
  std::string where_;
  std::string& error_;
};

// Accepts digits with an optional leading minus. Nine characters at most means 999999999 at most,
// which fits an int, so std::stoi cannot throw. A lone "-" is refused, and id is untouched on
// failure.
bool ParseId(const std::string& key, int& id) {
  if (key.empty() || key.size() > 9) return false;
  size_t i = key[0] == '-' ? 1 : 0;
  if (i == key.size()) return false;
  for (size_t k = i; k < key.size(); ++k)
    if (key[k] < '0' || key[k] > '9') return false;
  id = std::stoi(key);
  return true;
}

// Expects an empty error on entry, because the result is simply whether it is still empty at the
// end. On failure out may be partly filled and must be dropped.
bool ParseControl(const json& j, const std::string& where, ControlTemplate& out, std::string& error) {
  if (!j.is_object()) {
    error = where + ": a control must be an object";
    return false;
  }
  Fields f(j, where, error);
  std::string typeName =
      j.contains("type") && j.at("type").is_string() ? j.at("type").get<std::string>() : "";
  bool known = false;
  for (const TypeName& t : kTypeNames)
    if (typeName == t.name) out.type = t.type, known = true;
  if (!known) f.Fail("unknown control type \"" + typeName + "\"");
  out.id = f.Int("id", false, IDC_STATIC);
  out.text = f.Text("text");
  out.x = f.Int("x", true);
  out.y = f.Int("y", true);
  out.cx = f.Int("cx", true);
  out.cy = f.Int("cy", true);
  out.style = f.Style("style");
  out.image = f.Int("image", false, 0);
  out.className = f.Text("className");
  if (j.contains("items")) {
    if (!j.at("items").is_array()) {
      f.Fail("\"items\" must be an array of strings");
    } else {
      for (const json& item : j.at("items")) {
        if (!item.is_string()) {
          f.Fail("\"items\" must be an array of strings");
          break;
        }
        out.items.push_back(platform::Utf8ToWide(item.get_ref<const std::string&>()));
      }
    }
  }
  if (out.type == ControlType::Custom && out.className.empty())
    f.Fail("a custom control needs \"className\"");
  // Widened to 64 bits because std::abs of INT32_MIN overflows an int. Positions may be negative,
  // as far as -2000, while sizes run from 0 to 2000.
  if (std::abs(int64_t(out.x)) > kMaxUnits || std::abs(int64_t(out.y)) > kMaxUnits || out.cx < 0 ||
      out.cy < 0 || out.cx > kMaxUnits || out.cy > kMaxUnits)
    f.Fail("the rectangle lies outside -" + std::to_string(kMaxUnits) + ".." + std::to_string(kMaxUnits) +
           " dialog units");
  return error.empty();
}

bool ParseDialog(int id, const json& j, DialogTemplate& out, std::string& error) {
  std::string where = "dialog " + std::to_string(id);
  if (!j.is_object()) {
    error = where + ": must be an object";
    return false;
  }
  Fields f(j, where, error);
  out.id = id;
  out.caption = f.Text("caption");
  out.cx = f.Int("cx", true);
  out.cy = f.Int("cy", true);
  out.fullScreen = f.Bool("fullScreen", false);
  out.okButton = f.Bool("okButton", true);
  out.popup = f.Bool("popup", false);
  if (out.cx < 0 || out.cy < 0 || out.cx > kMaxUnits || out.cy > kMaxUnits)
    f.Fail("the size lies outside 0.." + std::to_string(kMaxUnits) + " dialog units");
  out.child = f.Bool("child", false);
  // Stops before the controls, because ParseControl would take a problem left from the dialog's
  // own fields for one of its own.
  if (!error.empty()) return false;
  if (!j.contains("controls")) return true;
  if (!j.at("controls").is_array()) {
    error = where + ": \"controls\" must be an array";
    return false;
  }
  // Counts from 0, so a problem in the first control of dialog 2002 starts "dialog 2002 control 0:
  // ".
  size_t n = 0;
  for (const json& c : j.at("controls")) {
    ControlTemplate control;
    if (!ParseControl(c, where + " control " + std::to_string(n++), control, error)) return false;
    out.controls.push_back(std::move(control));
  }
  return true;
}

std::unique_ptr<Library> ParseLibrary(const std::string& text, std::string& error) {
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  if (!j.contains("format") || j.at("format") != "ombrel-resources") {
    error = "\"format\" must be \"ombrel-resources\"";
    return nullptr;
  }
  if (!j.contains("version") || j.at("version") != 1) {
    error = "unsupported \"version\" (this program reads version 1)";
    return nullptr;
  }
  auto library = std::make_unique<Library>();
  if (j.contains("strings")) {
    if (!j.at("strings").is_object()) {
      error = "\"strings\" must be an object";
      return nullptr;
    }
    for (const auto& [key, value] : j.at("strings").items()) {
      int id = 0;
      if (!ParseId(key, id) || !value.is_string()) {
        error = "string \"" + key + "\": the key must be a number and the value a string";
        return nullptr;
      }
      library->strings[id] = platform::Utf8ToWide(value.get_ref<const std::string&>());
    }
  }
  if (j.contains("dialogs")) {
    if (!j.at("dialogs").is_object()) {
      error = "\"dialogs\" must be an object";
      return nullptr;
    }
    for (const auto& [key, value] : j.at("dialogs").items()) {
      int id = 0;
      if (!ParseId(key, id)) {
        error = "dialog \"" + key + "\": the key must be a number";
        return nullptr;
      }
      DialogTemplate dialog;
      if (!ParseDialog(id, value, dialog, error)) return nullptr;
      library->dialogs[id] = std::move(dialog);
    }
  }
  return library;
}

}  // namespace

const Library* CurrentLibrary() { return current.load(); }
void SetCurrentLibrary(const Library* library) { current.store(library); }

// Replaces the current library as a whole, with no merging. error is written only on failure.
bool LoadResourceLibraryText(const std::string& text, std::string* error) {
  std::string problem;
  std::unique_ptr<Library> library = ParseLibrary(text, problem);
  if (!library) {
    if (error) *error = problem;
    return false;
  }
  // Parsing is done before the lock is taken. Adding and publishing share it, so back() is the
  // library this call added.
  std::lock_guard lock(keepMutex);
  Kept().push_back(std::move(library));
  SetCurrentLibrary(Kept().back().get());
  return true;
}

// Unlike the loading functions, it writes error on success too, leaving it empty.
bool CheckResourceLibraryText(const std::string& text, std::string* error) {
  std::string problem;
  bool ok = ParseLibrary(text, problem) != nullptr;
  if (error) *error = problem;
  return ok;
}

bool LoadResourceLibrary(const std::filesystem::path& file, std::string* error) {
  std::string problem;
  auto text = platform::ReadRegularFile(file, kMaxLibraryBytes, &problem);
  if (!text) {
    if (error) *error = file.string() + ": cannot be read: " + problem;
    return false;
  }
  if (!LoadResourceLibraryText(*text, &problem)) {
    if (error) *error = file.string() + ": " + problem;
    return false;
  }
  return true;
}

std::filesystem::path ProgramFolder() {
  char buffer[4096];
  // readlink adds no terminating zero, hence the byte kept free for it.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  buffer[n] = 0;
  return std::filesystem::path(buffer).parent_path();
}

bool LoadResourceLibraryBesideProgram(std::string* error) {
  // Cleared so that false with an empty error means "no file", and false with text means a file
  // that was refused.
  if (error) error->clear();
  std::filesystem::path file = ProgramFolder() / "Lang.dll";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  return LoadResourceLibrary(file, error);
}

void FreeResourceLibrary() { SetCurrentLibrary(nullptr); }

bool ResourceLibraryLoaded() { return CurrentLibrary() != nullptr; }

// The id is not written: in a library it is the key under "dialogs", which the caller adds.
std::string DialogTemplateToJson(const DialogTemplate& dialog) {
  json controls = json::array();
  for (const ControlTemplate& c : dialog.controls) {
    const char* type = "static";
    for (const TypeName& t : kTypeNames)
      if (t.type == c.type) type = t.name;
    json control = {{"type", type}, {"id", c.id},      {"text", platform::WideToUtf8(c.text)},
                    {"x", c.x},     {"y", c.y},        {"cx", c.cx},
                    {"cy", c.cy},   {"style", c.style}};
    // Items, image and className are left out when empty or 0, and the parser's defaults restore
    // the same values.
    if (!c.items.empty()) {
      json items = json::array();
      for (const std::wstring& item : c.items) items.push_back(platform::WideToUtf8(item));
      control["items"] = items;
    }
    if (c.image) control["image"] = c.image;
    if (!c.className.empty()) control["className"] = platform::WideToUtf8(c.className);
    controls.push_back(control);
  }
  json j = {{"caption", platform::WideToUtf8(dialog.caption)},
            {"cx", dialog.cx},
            {"cy", dialog.cy},
            {"fullScreen", dialog.fullScreen},
            {"okButton", dialog.okButton},
            {"popup", dialog.popup},
            {"child", dialog.child},
            {"controls", controls}};
  return j.dump(2);
}

}  // namespace resources
