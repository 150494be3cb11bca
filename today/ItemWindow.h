#pragma once
// The item's window: class "cOmbrelWndClass", titled "Ombrel", a child of the Today
// screen. Its procedure adapts the window messages to the ItemController and paints
// with ItemPainter.
#include <functional>
#include <string>

#include "today/TodayScreen.h"

namespace today {

constexpr const wchar_t* kItemWindowClass = L"cOmbrelWndClass";
constexpr UINT_PTR kIconTimer = 2;

// InitializeCustomItem's work: none when the item is disabled; otherwise loads the
// configuration, registers the class anew, sets refresh pending and creates the window
// with zero size under `parent`.
HWND CreateItemWindow(TODAYLISTITEM* item, HWND parent);

LRESULT ItemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the options dialog modeless, owned by the item (or brings it up when it is
// already open).
void OpenOptionsFromItem(HWND item);

// How the item starts what is not a "#" command: LaunchEntry on this machine unless a
// test puts something else in.
using EntryStarter = std::function<void(const std::wstring& file, const std::wstring& arguments)>;
void SetEntryStarter(EntryStarter starter);

}  // namespace today
