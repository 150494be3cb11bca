/*
 * Marks each wait's start and end in the shared status, and touches the loop's note only on the
 * user-interface thread.
 */
#include "web/ReceiverWaitBridge.h"

#include "ui/Loop.h"
#include "ui/Utf8.h"

namespace web {

void ReceiverWaitBridge::OnWaitStarted(std::string_view operation, uint32_t limitMs) {
  status_.Begin(operation, limitMs);
  ui::Loop& loop = ui::Loop::Get();
  if (loop.IsUiThread()) {
    loop.SetWaitNote(ui::FromUtf8(operation), limitMs);
    noted_ = true;
  }
}

void ReceiverWaitBridge::OnWaitEnded(std::string_view, bool) {
  status_.End();
  // Without a note set earlier there is nothing to clear.
  if (noted_ && ui::Loop::Get().IsUiThread()) {
    ui::Loop::Get().SetWaitNote(L"", 0);
    noted_ = false;
  }
}

}  // namespace web
