/*
 * Decides which kind of receiver to expect, and keeps in the current user's registry the rate and
 * kind found on each port. The values are named after the port path, one key for rates and one for
 * kinds. Whatever is absent or unusable reads as 0 or kAuto, so callers need no error path.
 */
#include "app/ReceiverKindChoice.h"

#include "platform/BaudRates.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace app {

nmea::ReceiverKind ConfiguredReceiverKind(std::optional<nmea::ReceiverKind> option, std::ostream& err) {
  if (option) return *option;
  // A missing, empty or non-text setting means auto without a message. Only a word that cannot be
  // parsed is reported.
  const auto stored = platform::RegQueryValue(platform::Hive::CurrentUser, kReceiverKey, kReceiverKindValue);
  if (!stored || stored->type != platform::RegistryValue::Type::String || stored->text.empty())
    return nmea::ReceiverKind::kAuto;
  const std::string word = platform::WideToUtf8(stored->text);
  if (const auto kind = nmea::ParseReceiverKind(word)) return *kind;
  err << "ombrel: the Receiver setting \"" << word << "\" is not auto, board, sirf or nmea: auto is used"
      << std::endl;
  return nmea::ReceiverKind::kAuto;
}

uint32_t RememberedLineRate(const std::string& portPath) {
  const auto stored =
      platform::RegQueryValue(platform::Hive::CurrentUser, kLineRatesKey, platform::Utf8ToWide(portPath));
  if (!stored || stored->type != platform::RegistryValue::Type::Dword) return 0;
  speed_t ignored;
  // A stored rate counts only if the platform has a line speed for it. The speed itself is not
  // needed here.
  return platform::RateToSpeed(stored->dword, &ignored) ? stored->dword : 0;
}

void RememberLineRate(const std::string& portPath, uint32_t rate) {
  if (rate == 0 || portPath.empty() || RememberedLineRate(portPath) == rate) return;
  platform::RegCreateKey(platform::Hive::CurrentUser, kLineRatesKey);
  platform::RegSetDword(platform::Hive::CurrentUser, kLineRatesKey, platform::Utf8ToWide(portPath), rate);
}

}  // namespace app

namespace app {

nmea::ReceiverKind RememberedKind(const std::string& portPath) {
  const auto stored =
      platform::RegQueryValue(platform::Hive::CurrentUser, kLineKindsKey, platform::Utf8ToWide(portPath));
  if (!stored || stored->type != platform::RegistryValue::Type::String) return nmea::ReceiverKind::kAuto;
  return nmea::ParseReceiverKind(platform::WideToUtf8(stored->text)).value_or(nmea::ReceiverKind::kAuto);
}

void RememberKind(const std::string& portPath, nmea::ReceiverKind kind) {
  if (portPath.empty() || RememberedKind(portPath) == kind) return;
  const std::wstring name = platform::Utf8ToWide(portPath);
  // kAuto is stored as no value at all, which RememberedKind reads back as kAuto.
  if (kind == nmea::ReceiverKind::kAuto) {
    platform::RegDeleteValue(platform::Hive::CurrentUser, kLineKindsKey, name);
    return;
  }
  platform::RegCreateKey(platform::Hive::CurrentUser, kLineKindsKey);
  platform::RegSetString(platform::Hive::CurrentUser, kLineKindsKey, name,
                         platform::Utf8ToWide(std::string(nmea::ReceiverKindName(kind))));
}

}  // namespace app
