#include "web/ReceiverWaitBridge.h"

#include "ui/Loop.h"
#include "ui/Utf8.h"

namespace web {

void ReceiverWaitBridge::OnWaitStarted(std::string_view operation, uint32_t limitMs) {
  ui::Loop& loop = ui::Loop::Get();
  // A wait off the user-interface thread (the reopen after a lost link) holds up nothing.
  if (!loop.IsUiThread()) {
    status_.BeginBackground(operation, limitMs);
    return;
  }
  status_.Begin(operation, limitMs);
  {
    loop.SetWaitNote(ui::FromUtf8(operation), limitMs);
    noted_ = true;
  }
}

void ReceiverWaitBridge::OnWaitEnded(std::string_view, bool) {
  if (!ui::Loop::Get().IsUiThread()) {
    status_.EndBackground();
    return;
  }
  status_.End();
  if (noted_ && ui::Loop::Get().IsUiThread()) {
    ui::Loop::Get().SetWaitNote(L"", 0);
    noted_ = false;
  }
}

}  // namespace web
