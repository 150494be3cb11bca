#include "web/ReceiverWaitBridge.h"

#include "platform/Text.h"
#include "ui/Loop.h"

namespace web {

ReceiverWaitBridge::ReceiverWaitBridge(WaitStatus& status) : status_(status) {
  status_.SetCanceller([this] {
    const auto latest = ui::Loop::Get().Latest();
    cancelledDuringEvent_ = latest ? latest->lastEvent : 0;
    cancel_.Cancel();
  });
}

ReceiverWaitBridge::~ReceiverWaitBridge() { status_.SetCanceller(nullptr); }

void ReceiverWaitBridge::OnWaitStarted(std::string_view operation, uint32_t limitMs) {
  ui::Loop& loop = ui::Loop::Get();
  // A wait off the user-interface thread (the reopen after a lost link) holds up nothing.
  if (!loop.IsUiThread()) {
    status_.BeginBackground(operation, limitMs);
    return;
  }
  if (!uiThreadCancel_) uiThreadCancel_.emplace(cancel_);
  // A cancel holds for the action it was given in; the user's next one waits again.
  if (cancel_.Cancelled()) {
    const auto latest = loop.Latest();
    if (!latest || latest->lastEvent != cancelledDuringEvent_) cancel_.Reset();
  }
  status_.Begin(operation, limitMs);
  {
    loop.SetWaitNote(platform::Utf8ToWide(operation), limitMs);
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
