/*
 * Carries out three menu commands on the receiver in the ToolContext and tells the menu by a
 * ToolOutcome whether to go on. Reset and Turn off ask first and touch the receiver only after
 * Yes; a successful power-off is the one path that returns EndMenu. The wait after it goes through
 * the function held by Pause(), which SetPauseForTests replaces for the whole process.
 */
#include "app/ShellTools.h"

#include "app/AboutDialog.h"
#include "platform/Clock.h"
#include "receiver/WaitNames.h"
#include "ui/AfxWin.h"
#include "ui/WaitNote.h"

namespace app {
namespace {

std::function<void(uint32_t)>& Pause() {
  static std::function<void(uint32_t)> pause = [](uint32_t ms) { platform::Sleep(ms); };
  return pause;
}

bool Confirmed(int questionId) {
  return AfxMessageBox(UINT(questionId), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace

void SetPauseForTests(std::function<void(uint32_t ms)> pause) {
  // An empty function restores the real sleep.
  Pause() = pause ? std::move(pause) : [](uint32_t ms) { platform::Sleep(ms); };
}

ToolOutcome OpenResetTool(ToolContext& context) {
  if (!Confirmed(kMessageResetQuestion)) return ToolOutcome::Stay;
  CWaitCursor wait;
  CGnssReceiver& receiver = context.receiver;
  if (!receiver.InitializeReceiver(1)) return ToolOutcome::Stay;
  int port = 0, baudCode = 0;
  if (!receiver.QueryCurrentPort(&port, &baudCode)) return ToolOutcome::Stay;
  receiver.EnableDefaultNmeaOutput(port);
  if (!context.settings.isExternalGps) {
    receiver.EnableTimeToFixOutput();
    receiver.EnableA2DOutput();
  }
  return ToolOutcome::Stay;
}

ToolOutcome OpenTurnOffTool(ToolContext& context) {
  if (!Confirmed(kMessagePowerOffQuestion)) return ToolOutcome::Stay;
  bool off = false;
  {
    // The inner block ends this wait cursor before the failure message can appear.
    CWaitCursor wait;
    off = context.receiver.PowerOff() != 0;
  }
  if (!off) {
    AfxMessageBox(UINT(kMessageCannotPowerOff), MB_OK);
    return ToolOutcome::Stay;
  }
  CWaitCursor wait;
  ui::WaitNote note(receiver::kWaitPowerOffPause, kPowerOffPauseMs);
  Pause()(kPowerOffPauseMs);
  return ToolOutcome::EndMenu;
}

ToolOutcome OpenAboutTool(ToolContext& context) {
  CAboutOmbrel about(&context.receiver);
  about.DoModal();
  return ToolOutcome::Stay;
}

}  // namespace app
