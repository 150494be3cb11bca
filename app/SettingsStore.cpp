#include "app/SettingsStore.h"

#include "platform/DataProtection.h"
#include "platform/Text.h"

namespace app {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

SettingsStore::SettingsStore() : profile_(toolbase::kCompanyKey, toolbase::kApplicationName) {}

CorrectionLinkSettings SettingsStore::Load() {
  CorrectionLinkSettings s;
  const std::wstring section = toolbase::kSettingsSection;
  // A hive file that cannot be read or parsed reads as defaults everywhere; say why once.
  platform::RegKeyExists(platform::Hive::CurrentUser, profile_.SectionKey(section));
  if (!platform::RegistryLastError().empty()) Note("settings: " + platform::RegistryLastError());
  s.ntripAddress = profile_.GetString(section, toolbase::kNtripAddressKey, L"");
  s.ntripPort = profile_.GetInt(section, toolbase::kNtripPortKey, 0);
  s.ntripUser = profile_.GetString(section, toolbase::kNtripUserKey, L"");
  s.ntripPassword = LoadPassword();
  s.ntripMountPoint = profile_.GetString(section, toolbase::kNtripMountPointKey, L"");
  s.ipAddress = profile_.GetString(section, toolbase::kIpAddressKey, L"");
  s.ipPort = profile_.GetInt(section, toolbase::kIpPortKey, 0);
  s.networkProtocol = profile_.GetInt(section, toolbase::kNetworkProtocolKey, 0);
  s.isExternalGps = profile_.GetInt(section, toolbase::kIsExternalGpsKey, 0) == 1;
  // DialGsm, ConnectNtrip and ConnectIp are not read: every run starts with them off.
  return s;
}

std::wstring SettingsStore::LoadPassword() {
  storedPasswordUnreadable_ = false;
  const auto stored = profile_.GetValue(toolbase::kSettingsSection, toolbase::kNtripPasswordKey);
  if (!stored) return L"";
  using Type = platform::RegistryValue::Type;
  if (stored->type == Type::Binary) {
    if (auto clear = platform::Unprotect(stored->binary))
      return platform::Utf8ToWide(std::string(clear->begin(), clear->end()));
  } else if (stored->type == Type::String) {
    // A clear value of an older version, or the text form of a protected one.
    if (auto clear = platform::UnprotectText(stored->text)) return *clear;
  } else {
    return L"";
  }
  storedPasswordUnreadable_ = true;
  Note("settings: NtripPassword cannot be unsealed with this user's key; it is kept as stored");
  return L"";
}

bool SettingsStore::Save(const CorrectionLinkSettings& s) {
  using Value = platform::RegistryValue;
  auto text = [](const std::wstring& v) { return Value{Value::Type::String, v, 0, {}}; };
  auto number = [](int v) { return Value{Value::Type::Dword, L"", static_cast<uint32_t>(v), {}}; };
  // One replace of the file for the whole save: a save cut short leaves the old values or
  // the new ones, never some of each.
  std::vector<std::pair<std::wstring, Value>> values = {
      {toolbase::kNtripAddressKey, text(s.ntripAddress)},
      {toolbase::kNtripPortKey, number(s.ntripPort)},
      {toolbase::kNtripUserKey, text(s.ntripUser)},
  };
  bool ok = true;
  if (!(storedPasswordUnreadable_ && s.ntripPassword.empty())) {
    // Never in clear: when sealing fails the stored value stays as it was.
    if (auto sealed = platform::Protect(Bytes(platform::WideToUtf8(s.ntripPassword)))) {
      values.push_back({toolbase::kNtripPasswordKey, Value{Value::Type::Binary, L"", 0, *sealed}});
    } else {
      ok = false;
      Note("settings: NtripPassword not written: the key file " + platform::KeyFilePath() +
           " cannot be read or created");
    }
  }
  values.insert(values.end(), {
                                  {toolbase::kNtripMountPointKey, text(s.ntripMountPoint)},
                                  {toolbase::kIpAddressKey, text(s.ipAddress)},
                                  {toolbase::kIpPortKey, number(s.ipPort)},
                                  {toolbase::kDialGsmKey, number(s.dialGsm ? 1 : 0)},
                                  {toolbase::kConnectNtripKey, number(s.connectNtrip ? 1 : 0)},
                                  {toolbase::kConnectIpKey, number(s.connectIp ? 1 : 0)},
                                  {toolbase::kNetworkProtocolKey, number(s.networkProtocol)},
                              });
  if (!profile_.WriteValues(toolbase::kSettingsSection, values)) {
    Note("settings: not written: " + platform::RegistryLastError());
    return false;
  }
  return ok;
}

}  // namespace app
