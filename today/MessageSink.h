#pragma once
// Where the configuration store shows its message boxes. The item's window supplies a
// WindowMessageSink (a modal box owned by it); the command-line host writes to stderr.
#include <string>

namespace today {

enum class MessageIcon { Information, Warning, Error };

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // A modal box with an OK button; returns when it is closed.
  virtual void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) = 0;
};

// Writes "caption: text" lines to standard error.
class StderrMessageSink : public MessageSink {
 public:
  void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) override;
};

}  // namespace today
