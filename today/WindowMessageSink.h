#pragma once
// The item's message boxes: modal boxes of the user-interface layer, owned by the item's
// window, with an OK button and the icon the store asks for. Header-only, so that the
// library links the user-interface layer only where a window is built on it.
#include "today/MessageSink.h"
#include "ui/WinApi.h"

namespace today {

class WindowMessageSink : public MessageSink {
 public:
  explicit WindowMessageSink(HWND owner) : owner_(owner) {}
  void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) override {
    ::MessageBox(owner_, text.c_str(), caption.c_str(), MB_OK | IconStyle(icon));
  }

 private:
  static UINT IconStyle(MessageIcon icon) {
    switch (icon) {
      case MessageIcon::Information:
        return MB_ICONINFORMATION;
      case MessageIcon::Warning:
        return MB_ICONWARNING;
      case MessageIcon::Error:
        return MB_ICONERROR;
    }
    return 0;
  }

  HWND owner_;
};

}  // namespace today
