#pragma once
// The handheld shell's words: tap-and-hold recognition (SHRecognizeGesture) and the soft
// input panel, the on-screen keyboard (SHSipPreference).
#include "win32/Types.h"

// SHRecognizeGesture answers GN_CONTEXTMENU for a hold, 0 otherwise.
constexpr DWORD GN_CONTEXTMENU = 1000;
constexpr DWORD SHRG_RETURNCMD = 0x1;
struct SHRGINFO {
  DWORD cbSize = sizeof(SHRGINFO);
  HWND hwndClient = nullptr;
  POINT ptDown;
  DWORD dwFlags = SHRG_RETURNCMD;
};

constexpr int SIP_UP = 0;
constexpr int SIP_DOWN = 1;
