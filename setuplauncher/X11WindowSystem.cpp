/*
 * Finds a window by its exact title and minimises or restores it, over one X connection held from
 * Connect until the destructor. FindWindow walks the window tree with Search, which compares the
 * result of WindowTitle for each candidate; the ID found is what Minimise and Restore take.
 * DesktopWindowSystem falls back to NoWindowSystem, so it returns an object either way.
 */
#include "setuplauncher/X11WindowSystem.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "setuplauncher/X11Errors.h"

namespace setuplauncher {

namespace {

// Window managers put each application window into a frame of their own, so the
// titled window may sit a few levels below the root.
constexpr int kSearchDepth = 3;

std::optional<std::string> Utf8Property(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so 1024 reads at most 4096 bytes.
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count,
                         &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> text;
  if (data && actualType == type && format == 8) text = std::string(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

struct TitleAtoms {
  Atom netWmName, utf8String;
};

std::optional<std::string> WindowTitle(Display* display, Window window, const TitleAtoms& atoms) {
  // The UTF-8 title is preferred; the older WM_NAME serves windows that set no such property.
  if (auto title = Utf8Property(display, window, atoms.netWmName, atoms.utf8String)) return title;
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return std::nullopt;
  std::string title(name);
  XFree(name);
  return title;
}

// Checks all children of a parent before descending into any of them. Depth 3 from the root covers
// children, grandchildren and great-grandchildren. A window without a title never matches, and one
// that vanished meanwhile just yields nothing.
std::optional<Window> Search(Display* display, Window parent, const std::string& title,
                             const TitleAtoms& atoms, int depth) {
  Window root = 0, parentOfParent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  // The list runs from the bottom of the stack to the top; the topmost match wins.
  for (unsigned int i = count; i-- > 0 && !found;)
    if (WindowTitle(display, children[i], atoms) == title) found = children[i];
  for (unsigned int i = count; i-- > 0 && !found && depth > 1;)
    found = Search(display, children[i], title, atoms, depth - 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

std::unique_ptr<X11WindowSystem> X11WindowSystem::Connect(const std::string& displayName) {
  IgnoreX11ProtocolErrors();
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) return nullptr;
  // The constructor runs only with an open display, so the destructor can close it unchecked.
  return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(display));
}

X11WindowSystem::~X11WindowSystem() { XCloseDisplay(display_); }

std::optional<WindowId> X11WindowSystem::FindWindow(const std::string& title) {
  const TitleAtoms atoms = {XInternAtom(display_, "_NET_WM_NAME", False),
                            XInternAtom(display_, "UTF8_STRING", False)};
  std::optional<Window> window = Search(display_, DefaultRootWindow(display_), title, atoms, kSearchDepth);
  if (!window) return std::nullopt;
  return static_cast<WindowId>(*window);
}

bool X11WindowSystem::WindowManagerRunning() {
  // A window manager following the ICCCM owns this selection, WM_S0 on screen 0.
  const std::string selection = "WM_S" + std::to_string(DefaultScreen(display_));
  return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False)) != None;
}

void X11WindowSystem::Minimise(WindowId window) {
  XIconifyWindow(display_, static_cast<Window>(window), DefaultScreen(display_));
  if (!WindowManagerRunning()) XUnmapWindow(display_, static_cast<Window>(window));
  // Waits until the server has handled the requests, which could otherwise still sit in Xlib's
  // buffer on return.
  XSync(display_, False);
}

void X11WindowSystem::Restore(WindowId window) {
  XMapRaised(display_, static_cast<Window>(window));
  XSync(display_, False);
}

std::unique_ptr<WindowSystem> DesktopWindowSystem() {
  if (auto x11 = X11WindowSystem::Connect()) return x11;
  return std::make_unique<NoWindowSystem>();
}

}  // namespace setuplauncher
