#pragma once
// Top-level windows of an X display: found by title, minimised and restored.
#include <memory>
#include <string>

#include "setuplauncher/LauncherServices.h"

typedef struct _XDisplay Display;

namespace setuplauncher {

class X11WindowSystem : public WindowSystem {
 public:
  // nullptr when there is no display (DISPLAY unset or the server unreachable).
  static std::unique_ptr<X11WindowSystem> Connect(const std::string& displayName = "");
  ~X11WindowSystem() override;

  std::optional<WindowId> FindWindow(const std::string& title) override;
  // Asks the window manager to iconify the window; without one, unmaps it, as nobody
  // else would take it off the screen.
  void Minimise(WindowId window) override;
  // Maps and raises the window: a window manager turns that into a normal window again.
  void Restore(WindowId window) override;

  bool WindowManagerRunning();

 private:
  explicit X11WindowSystem(Display* display) : display_(display) {}
  Display* display_;
};

// The window system of the current display, or one that finds nothing without a display.
std::unique_ptr<WindowSystem> DesktopWindowSystem();

}  // namespace setuplauncher
