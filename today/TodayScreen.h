#pragma once
// What the Today screen and its items share: the item description the screen hands to
// an item's library, and the messages between the screen and the item's window.
#include "ui/WinApi.h"

constexpr int MAX_ITEMNAME = 32;

enum TODAYLISTITEMTYPE { tlitOwnerInfo = 0, tlitAppointments, tlitMail, tlitTasks, tlitCustom, tlitNil };

struct TODAYLISTITEM {
  WCHAR szName[MAX_ITEMNAME] = {};
  TODAYLISTITEMTYPE type = tlitCustom;
  DWORD dwOrder = 0;
  DWORD cyp = 0;  // the item's height in pixels, as the item reports it on refresh
  BOOL fEnabled = TRUE;
  BOOL fOptions = TRUE;
  DWORD grfFlags = 0;
  WCHAR szDLLPath[256] = {};
  HINSTANCE hinstDLL = nullptr;
  HWND hwndCustom = nullptr;
  BOOL fSizeOnDraw = FALSE;
  BYTE* prgbCachedData = nullptr;
  DWORD cbCachedData = 0;
};

// Screen to item: forget cached data; and "does the item need a refresh?" (lParam: the
// TODAYLISTITEM; the item writes its height into cyp and answers TRUE when it changed).
constexpr UINT WM_TODAYCUSTOM_CLEARCACHE = WM_USER + 242;
constexpr UINT WM_TODAYCUSTOM_QUERYREFRESHCACHE = WM_USER + 243;

// Item to screen (sent to the item's parent).
constexpr UINT TODAYM_GETCOLOR = WM_USER + 100;       // wParam: TODAYCOLOR_*; answers a COLORREF
constexpr UINT TODAYM_DRAWWATERMARK = WM_USER + 101;  // lParam: TODAYDRAWWATERMARKINFO*
constexpr UINT TODAYM_TOOKSELECTION = WM_USER + 102;
constexpr WPARAM TODAYCOLOR_TEXT = 0x10000004;
constexpr WPARAM TODAYCOLOR_HIGHLIGHT = 0x10000022;
constexpr WPARAM TODAYCOLOR_HIGHLIGHTEDTEXT = 0x10000023;

struct TODAYDRAWWATERMARKINFO {
  HDC hdc = nullptr;
  RECT rc{};
  HWND hwnd = nullptr;
};

// The settings change a screen reloads its items on (wParam of WM_WININICHANGE).
constexpr WPARAM SETTINGCHANGE_TODAY_RELOAD = 0xF2;
