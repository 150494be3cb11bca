/*
 * Translates event types to and from the names used in the JSON form, both directions through one
 * table, so a name written out is also the name read back.
 */
#include "ui/Event.h"

#include <array>
#include <utility>

namespace ui {

namespace {
constexpr std::array<std::pair<EventType, std::string_view>, 15> kEventNames{{
    {EventType::Click, "click"},
    {EventType::TypeText, "typeText"},
    {EventType::SelectItem, "selectItem"},
    {EventType::Check, "check"},
    {EventType::ChangeTab, "changeTab"},
    {EventType::DropDownClosed, "dropDownClosed"},
    {EventType::SliderMoved, "sliderMoved"},
    {EventType::PenDown, "penDown"},
    {EventType::PenUp, "penUp"},
    {EventType::Key, "key"},
    {EventType::Ok, "ok"},
    {EventType::Cancel, "cancel"},
    {EventType::Answer, "answer"},
    {EventType::HeaderClick, "headerClick"},
    {EventType::Spin, "spin"},
}};
}  // namespace

std::string_view EventTypeName(EventType type) {
  for (const auto& [t, name] : kEventNames)
    if (t == type) return name;
  // Reached only for a type without a row: a new enumerator left out of the table would be written
  // out as a click.
  return "click";
}

std::optional<EventType> EventTypeFromName(std::string_view name) {
  for (const auto& [t, n] : kEventNames)
    if (n == name) return t;
  return std::nullopt;
}

}  // namespace ui
