/*
 * Shows an error text in a plain Xlib window and blocks until it is dismissed. ShowX11ErrorBox
 * opens its own connection, gets a font and has Arrange wrap the text and fix the positions first,
 * since the window's size depends on them. The event loop then hands that same Layout to Paint and
 * tests clicks against it, so the drawn button and the clickable area agree.
 */
#include "setuplauncher/X11MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "setuplauncher/X11Errors.h"

namespace setuplauncher {

namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kTextWidth = 360;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// Fills lines greedily, measuring each candidate in the real font. Line breaks in the text count
// only as word separators, empty text gives no lines, and a word wider than width gets a line to
// itself, uncut.
std::vector<std::string> WrapWords(const std::string& text, XFontStruct* font, int width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    std::string candidate = line.empty() ? word : line + " " + word;
    // Without the empty-line test, an overwide first word would push an empty line.
    if (!line.empty() && XTextWidth(font, candidate.c_str(), static_cast<int>(candidate.size())) > width) {
      lines.push_back(line);
      candidate = word;
    }
    line = candidate;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

unsigned long NamedColour(Display* display, const char* name, unsigned long fallback) {
  XColor exact, screen;
  // The pixel comes from screen, the nearest colour the display can show, not from the exact
  // definition.
  if (XAllocNamedColor(display, DefaultColormap(display, DefaultScreen(display)), name, &screen, &exact))
    return screen.pixel;
  return fallback;
}

struct Layout {
  std::vector<std::string> lines;
  int lineHeight, ascent, width, height, buttonX, buttonY;
};

// With ascent 11 and descent 2 a line takes 15 pixels, so three lines take 45, the window is 440
// by 48 + 45 + 26 = 119 and the button starts at (180, 77). A single line needs 15, but the icon
// raises that to 32.
Layout Arrange(const std::string& text, XFontStruct* font) {
  Layout layout;
  layout.lines = WrapWords(text, font, kTextWidth);
  layout.ascent = font->ascent;
  layout.lineHeight = font->ascent + font->descent + 2;
  const int textHeight = std::max<int>(kIconSize, static_cast<int>(layout.lines.size()) * layout.lineHeight);
  layout.width = kMargin * 3 + kIconSize + kTextWidth;
  layout.height = kMargin * 3 + textHeight + kButtonHeight;
  layout.buttonX = (layout.width - kButtonWidth) / 2;
  layout.buttonY = kMargin * 2 + textHeight;
  return layout;
}

void Paint(Display* display, Window window, GC gc, XFontStruct* font, const Layout& layout,
           unsigned long red) {
  const int screen = DefaultScreen(display);
  const unsigned long black = BlackPixel(display, screen), white = WhitePixel(display, screen);
  XClearWindow(display, window);
  // The error icon: a red disc with a white cross.
  XSetForeground(display, gc, red);
  XFillArc(display, window, gc, kMargin, kMargin, kIconSize, kIconSize, 0, 360 * 64);
  XSetForeground(display, gc, white);
  XSetLineAttributes(display, gc, 3, LineSolid, CapRound, JoinRound);
  XDrawLine(display, window, gc, kMargin + 10, kMargin + 10, kMargin + 22, kMargin + 22);
  XDrawLine(display, window, gc, kMargin + 22, kMargin + 10, kMargin + 10, kMargin + 22);
  XSetLineAttributes(display, gc, 1, LineSolid, CapButt, JoinMiter);

  XSetForeground(display, gc, black);
  const int textX = kMargin * 2 + kIconSize;
  for (size_t i = 0; i < layout.lines.size(); ++i)
    XDrawString(display, window, gc, textX, kMargin + layout.ascent + static_cast<int>(i) * layout.lineHeight,
                layout.lines[i].c_str(), static_cast<int>(layout.lines[i].size()));
  XDrawRectangle(display, window, gc, layout.buttonX, layout.buttonY, kButtonWidth, kButtonHeight);
  const int okWidth = XTextWidth(font, "OK", 2);
  XDrawString(display, window, gc, layout.buttonX + (kButtonWidth - okWidth) / 2,
              layout.buttonY + (kButtonHeight + font->ascent - font->descent) / 2, "OK", 2);
}

}  // namespace

bool ShowX11ErrorBox(const std::string& text, const std::string& caption, const std::string& displayName) {
  IgnoreX11ProtocolErrors();
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) return false;
  const int screen = DefaultScreen(display);
  XFontStruct* font = XLoadQueryFont(display, "fixed");
  const bool fontLoaded = font != nullptr;
  // Falls back to the font of the default graphics context, which gives its metrics but no font ID
  // that could be set.
  if (!font) font = XQueryFont(display, XGContextFromGC(DefaultGC(display, screen)));
  if (!font) {
    XCloseDisplay(display);
    return false;
  }
  const Layout layout = Arrange(text, font);

  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, layout.width, layout.height,
                                      1, BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, caption.c_str());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
  Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Format 32 means an array of long to Xlib, even where long has 64 bits, so an Atom can be
  // passed as it is.
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&dialogType), 1);
  // Asks the window manager to send a message on close rather than cut the connection; the
  // ClientMessage case below answers it.
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = layout.width;
  hints.min_height = hints.max_height = layout.height;
  XSetWMNormalHints(display, window, &hints);
  // Events are selected before mapping, or the first Expose could be missed and the window stay
  // blank.
  XSelectInput(display, window, ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask);
  XMapRaised(display, window);

  GC gc = XCreateGC(display, window, 0, nullptr);
  if (fontLoaded) XSetFont(display, gc, font->fid);
  const unsigned long red = NamedColour(display, "red3", BlackPixel(display, screen));

  for (bool open = true; open;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case Expose:
        // Paint redraws the whole window, so it waits for the last Expose of a series, the one
        // with count 0.
        if (event.xexpose.count == 0) Paint(display, window, gc, font, layout, red);
        break;
      case ButtonPress:
        // The far edges count as inside, because XDrawRectangle draws its outline one pixel beyond
        // width and height.
        open = !(event.xbutton.x >= layout.buttonX && event.xbutton.x <= layout.buttonX + kButtonWidth &&
                 event.xbutton.y >= layout.buttonY && event.xbutton.y <= layout.buttonY + kButtonHeight);
        break;
      case KeyPress: {
        KeySym key = XLookupKeysym(&event.xkey, 0);
        open = !(key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space);
        break;
      }
      case ClientMessage:
        open = static_cast<Atom>(event.xclient.data.l[0]) != deleteWindow;
        break;
      case DestroyNotify:
        open = false;
        break;
    }
  }
  XFreeGC(display, gc);
  // A loaded font must also be unloaded on the server; the fallback has only its description to
  // free.
  if (fontLoaded)
    XFreeFont(display, font);
  else
    XFreeFontInfo(nullptr, font, 1);
  // After DestroyNotify the window is already gone, and the error this call then causes is dropped
  // by the handler installed at the start.
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return true;
}

}  // namespace setuplauncher
