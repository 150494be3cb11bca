#include "app/LinkWatchMessages.h"

#include "app/DeviceType.h"
#include "app/OmbrelServices.h"
#include "platform/PortMap.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AfxWin.h"
#include "ui/WinApi.h"

namespace app {

std::wstring ReceiverPortDescription(int deviceType) {
  const std::wstring name = PortNameForDeviceType(deviceType);
  return name + L" (" + platform::Utf8ToWide(platform::ResolvePortPath(name)) + L")";
}

std::wstring LinkLostText(const std::wstring& port) {
  return resources::String(IDS_RECEIVER_LINK_LOST) + L".\n" +
         resources::FormatString(IDS_RECEIVER_KEEPS_TRYING, {port});
}

LinkWatchHooks LinkWatchMessages(const std::wstring& port) {
  const std::wstring lost = LinkLostText(port);
  LinkWatchHooks hooks;
  hooks.tellLost = [lost] { AfxMessageBox(lost, MB_OK); };
  // Called from a tick of the lost message's own loop: that message is the window on top.
  hooks.closeLost = [lost] {
    const HWND top = GetForegroundWindow();
    if (top && GetWindowTextString(top) == lost) PostMessage(top, WM_COMMAND, IDOK, 0);
  };
  hooks.tellBack = [port] {
    MessageBoxWithLimit(resources::FormatString(IDS_RECEIVER_RECONNECTED, {port}), kReconnectedNoticeLimit);
  };
  return hooks;
}

}  // namespace app
