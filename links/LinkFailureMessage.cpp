/*
 * Turns a failure code into the text of a message box by looking up a cause line and appending it
 * to the link's own message. A code outside the table yields an empty cause, and the message then
 * stands alone.
 */
#include "links/LinkFailureMessage.h"

#include <utility>

#include "receiver/ReceiverCodes.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AfxWin.h"

namespace links {
namespace {

constexpr std::pair<int, int> kCauseTexts[] = {
    {receiver::kLinkLoginRefused, IDS_CAUSE_LOGIN_REFUSED},
    {receiver::kLinkMountPointUnknown, IDS_CAUSE_MOUNT_POINT_UNKNOWN},
    {receiver::kLinkHostUnreachable, IDS_CAUSE_HOST_UNREACHABLE},
    {receiver::kLinkLineBusy, IDS_CAUSE_LINE_BUSY},
    {receiver::kLinkNoAnswer, IDS_CAUSE_NO_ANSWER},
    {receiver::kLinkNoCarrier, IDS_CAUSE_NO_CARRIER},
    {receiver::kLinkPinRefused, IDS_CAUSE_PIN_REFUSED},
    {receiver::kLinkBluetoothPortRefused, IDS_CAUSE_BLUETOOTH_PORT_REFUSED},
    {receiver::kLinkPortSwitchRefused, IDS_CAUSE_PORT_SWITCH_REFUSED},
};

}  // namespace

std::wstring LinkFailureCause(int failure, const std::wstring& portName) {
  // portName is passed with whichever text matches, so a caller that leaves it out passes an empty
  // name.
  for (const auto& [code, text] : kCauseTexts)
    if (code == failure) return resources::FormatString(text, {portName});
  return {};
}

std::wstring LinkFailureText(int messageId, int failure, const std::wstring& portName) {
  std::wstring text = resources::String(messageId);
  // The line break is added together with the cause, so a message without a cause does not end in
  // an empty line.
  if (const std::wstring cause = LinkFailureCause(failure, portName); !cause.empty()) text += L"\n" + cause;
  return text;
}

void ShowLinkFailure(int messageId, int failure, const std::wstring& portName) {
  AfxMessageBox(LinkFailureText(messageId, failure, portName), MB_OK);
}

}  // namespace links
