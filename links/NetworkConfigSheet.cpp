/*
 * Keeps the tab row and the shared values in step. The pages hold a reference to the sheet and
 * reach its values through it. The last tab must belong to values_.networkProtocol, because
 * SwitchProtocol uses that value to tell which page to remove.
 */
#include "links/NetworkConfigSheet.h"

#include "platform/Registry.h"
#include "toolbase/SettingsKeys.h"

namespace {

platform::Profile SettingsProfile() {
  return platform::Profile(toolbase::kCompanyKey, toolbase::kApplicationName);
}

}  // namespace

CNetworkConfigSheet::CNetworkConfigSheet(CGnssReceiver* receiver, int networkProtocol, bool isExternalGps,
                                         const std::wstring& caption)
    : CPropertySheet(caption, nullptr, 0),
      receiver_(receiver),
      isExternalGps_(isExternalGps),
      modePage_(*this),
      gprsPage_(*this),
      directIpPage_(*this),
      ntripPage_(receiver, *this) {
  // Any number but 1 counts as Direct IP, here and in SwitchProtocol.
  values_.networkProtocol = networkProtocol == 1 ? 1 : 0;
  values_.sendPositionToNetwork =
      SettingsProfile().GetInt(toolbase::kSettingsSection, toolbase::kSendPosToNetKey, 0) == 1;
  AddPage(&modePage_);
  if (isExternalGps_) AddPage(&gprsPage_);
  CPropertyPage* modeParameters =
      values_.networkProtocol == 1 ? static_cast<CPropertyPage*>(&ntripPage_) : &directIpPage_;
  AddPage(modeParameters);
  // The sheet opens on the parameters of the chosen mode, which is what a user comes back
  // to change; the Mode tab is one tap away.
  SetActivePage(modeParameters);
}

CNetworkConfigSheet::~CNetworkConfigSheet() {
  SettingsProfile().WriteInt(toolbase::kSettingsSection, toolbase::kSendPosToNetKey,
                             values_.sendPositionToNetwork ? 1 : 0);
}

void CNetworkConfigSheet::SwitchProtocol(int protocol) {
  protocol = protocol == 1 ? 1 : 0;
  if (protocol == values_.networkProtocol) return;
  // The old value picks the page to remove, so the new one is stored last. The removed page is a
  // member of the sheet and lives on, ready to be added again.
  RemovePage(values_.networkProtocol == 1 ? static_cast<CPropertyPage*>(&ntripPage_) : &directIpPage_);
  AddPage(protocol == 1 ? static_cast<CPropertyPage*>(&ntripPage_) : &directIpPage_);
  values_.networkProtocol = protocol;
}
