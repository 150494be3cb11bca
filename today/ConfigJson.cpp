/*
 * Builds the configuration as a JSON tree and prints it. Global and group settings come from the
 * field tables, so a setting added to kGlobalFields or kGroupFields appears without a change here.
 * Texts become UTF-8 before they enter the tree, and ordered_json keeps the keys in the order they
 * were added.
 */
#include "today/ConfigJson.h"

#include <nlohmann/json.hpp>

#include "platform/Text.h"
#include "today/LauncherConfigFields.h"

namespace today {

namespace {

template <class Record, size_t N>
void PutFields(nlohmann::ordered_json& out, const std::array<SettingField<Record>, N>& fields,
               const Record& record) {
  for (const auto& field : fields) {
    const std::string name = platform::WideToUtf8(field.name);
    // A null number pointer marks a text setting.
    if (field.number)
      out[name] = record.*field.number;
    else
      out[name] = platform::WideToUtf8(record.*field.text);
  }
}

// These keys are written out by hand, so a new item field has to be added here too.
nlohmann::ordered_json ItemJson(const LauncherItem& item) {
  return {{"Name", platform::WideToUtf8(item.Name)},
          {"FileName", platform::WideToUtf8(item.FileName)},
          {"CommandLine", platform::WideToUtf8(item.CommandLine)},
          {"IconPath", platform::WideToUtf8(item.IconPath)},
          {"IconResource", item.IconResource},
          {"Index", item.Index}};
}

}  // namespace

std::string LauncherConfigToJson(const LauncherConfig& config) {
  nlohmann::ordered_json root;
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  PutFields(settings, kGlobalFields, config);
  root["settings"] = settings;
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (int g = 0; g < LauncherConfig::kGroupCount; ++g) {
    nlohmann::ordered_json group;
    group["index"] = g;
    PutFields(group, kGroupFields, config.Groups[g]);
    // Starting from array() makes a group without items print as [] instead of null.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const LauncherItem& item : config.Groups[g].Items) items.push_back(ItemJson(item));
    group["items"] = items;
    groups.push_back(group);
  }
  root["groups"] = groups;
  // With replace, invalid UTF-8 comes out as U+FFFD, where the default handler would throw.
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace today
