// IconScanDialog (template 138): steps through the icon resources of the entry's icon
// source and shows the chosen one, large and small, at its pixels.
#include <cwchar>
#include <optional>
#include <set>

#include "gfx/ImageFiles.h"
#include "resources/ResourceIds.h"
#include "today/EntryPaths.h"
#include "today/FileBrowser.h"
#include "today/IconResourceReader.h"
#include "today/InputPanel.h"
#include "today/ProgramListDialog.h"
#include "today/UiTextTable.h"

namespace today {

namespace {

constexpr int kIconPath = 1006, kNumber = 1015, kBrowse = 1014;
constexpr RECT kPreviewBox = {5, 120, 74, 156};
constexpr POINT kLabelAt = {5, 100}, kNumberAt = {110, 100}, kLargeAt = {5, 120}, kSmallAt = {42, 120};

// The dialog's working state. It lives on the stack of IconScanDialog and the dialog procedure
// reaches it by pointer, which holds because the dialog is modal and ends before that function
// returns.
struct Scan {
  std::wstring filePath;  // the entry's own file
  std::wstring iconPath;
  int number = 0;
  bool noMoreHandles = false;  // the last search ended at the last number
  std::wstring browsedPath;    // chosen with "...": kept even when the dialog is cancelled
};

// Null until WM_INITDIALOG has stored the pointer, so the procedure must test it for messages that
// arrive earlier.
Scan* ScanOf(HWND dialog) { return reinterpret_cast<Scan*>(GetWindowLong(dialog, DWL_USER)); }

std::wstring BoxText(HWND dialog) { return GetWindowTextString(GetDlgItem(dialog, kIconPath)); }

// The file whose icons are searched: the icon path when there is one, else the entry's.
std::wstring Source(HWND dialog, const Scan& scan) {
  // Reads the box as it stands now, not scan.iconPath, which stays at its starting value until OK.
  std::wstring iconPath = BoxText(dialog);
  return iconPath.empty() ? scan.filePath : iconPath;
}

// Looks at the path box alone, never at the entry's own file. While it yields a picture, icon
// numbers have no meaning: searching and going to zero do nothing, and painting shows the picture
// instead.
std::optional<gfx::Bitmap> PathAsBitmap(HWND dialog) {
  std::wstring iconPath = BoxText(dialog);
  if (iconPath.empty()) return std::nullopt;
  const auto host = EntryHostPath(iconPath);
  if (!host) return std::nullopt;
  return gfx::LoadImageFile(host->string());
}

// The icon numbers the source holds; empty when it holds none or cannot be read.
std::set<int> IconNumbers(const std::wstring& source) {
  const auto host = EntryHostPath(source);
  if (!host) return {};
  const auto bytes = ReadIconSourceFile(*host);
  if (!bytes) return {};
  std::vector<int> ids = IconResourceIds(*bytes);
  return std::set<int>(ids.begin(), ids.end());
}

int BoxNumber(HWND dialog) {
  BOOL ok = FALSE;
  UINT value = GetDlgItemInt(dialog, kNumber, &ok, FALSE);
  // Text that is no number counts as 0. The limit is applied while the value is still unsigned, so
  // a huge entry cannot turn negative in the cast.
  return ok ? int(std::min<UINT>(value, kLastIconNumber)) : 0;
}

// Keeps the stored number, the box and the picture in step. Painting uses scan.number, so a number
// typed into the box changes the preview only once it has passed through here.
void ShowNumber(HWND dialog, Scan& scan, int number) {
  scan.number = number;
  SetDlgItemInt(dialog, kNumber, UINT(number), FALSE);
  InvalidateRect(dialog, nullptr, TRUE);
}

// Next (+1) or Previous (-1): the nearest number in that direction that is an icon of the
// source, trying at most 1000 numbers and never beyond 0 or 65535.
void Search(HWND dialog, Scan& scan, int step) {
  if (PathAsBitmap(dialog)) return;
  // The file is read and parsed once for the whole search; the loop then only looks numbers up in
  // the set.
  const std::set<int> numbers = IconNumbers(Source(dialog, scan));
  int candidate = BoxNumber(dialog);
  // With icons 7 and 102 and 5 in the box, Next tries 6, then stops at 7. If no icon turns up, the
  // candidate rests on the last number tried, so pressing again carries on from there instead of
  // repeating the same stretch.
  for (int tried = 0; tried < kIconScanCandidates; ++tried) {
    int next = candidate + step;
    // Tested before the candidate is replaced, so at either end the number stays where it is.
    if (next < 0 || next > kLastIconNumber) break;
    candidate = next;
    if (numbers.count(candidate)) break;
  }
  scan.noMoreHandles = candidate == kLastIconNumber;
  ShowNumber(dialog, scan, candidate);
}

void Paint(HWND dialog, Scan& scan) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  if (!dc) return;
  dc->FillSolidRect(kPreviewBox, RGB(255, 255, 255));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->TextOut(kLabelAt.x, kLabelAt.y,
              scan.noMoreHandles ? std::wstring(L"No more handle to search!!") : UiTextTable::Text(76));
  dc->TextOut(kNumberAt.x, kNumberAt.y, std::to_wstring(scan.number));
  if (std::optional<gfx::Bitmap> bitmap = PathAsBitmap(dialog)) {
    // The picture is drawn unscaled, and its white pixels are left out.
    CDC source(*bitmap);
    dc->TransparentBlt(kLargeAt.x, kLargeAt.y, bitmap->Width(), bitmap->Height(), &source, 0, 0,
                       bitmap->Width(), bitmap->Height(), RGB(255, 255, 255));
  } else if (const auto host = EntryHostPath(Source(dialog, scan))) {
    // The two sizes are looked up separately, since the file may store a different image for each;
    // one that cannot be loaded leaves its place blank. Number 0 shows the first group icon of a
    // program.
    if (auto large = LoadIconResource(*host, scan.number, 32)) dc->DrawIcon(kLargeAt.x, kLargeAt.y, *large);
    if (auto small = LoadIconResource(*host, scan.number, 16)) dc->DrawIcon(kSmallAt.x, kSmallAt.y, *small);
  }
  EndPaint(dialog, &paint);
}

void SetUp(HWND dialog, Scan& scan) {
  SetDlgItemText(dialog, IDC_TODAY_SCAN_PATH_LABEL, UiTextTable::Text(75).c_str());
  SetDlgItemText(dialog, IDC_TODAY_SCAN_NEXT, UiTextTable::Text(72).c_str());
  SetDlgItemText(dialog, IDC_TODAY_SCAN_PREVIOUS, UiTextTable::Text(73).c_str());
  SetDlgItemText(dialog, IDC_TODAY_SCAN_ZERO, UiTextTable::Text(74).c_str());
  SetDlgItemText(dialog, IDC_TODAY_SCAN_CHECK, UiTextTable::Text(78).c_str());
  SetDlgItemText(dialog, IDCANCEL, UiTextTable::Text(48).c_str());
  SetDlgItemText(dialog, kIconPath, scan.iconPath.c_str());
  SetDlgItemInt(dialog, kNumber, UINT(scan.number), FALSE);
}

INT_PTR CALLBACK_IconScan(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The pointer has to be stored before SetUp, which gets its state through ScanOf.
    SetWindowLong(dialog, DWL_USER, lParam);
    SetUp(dialog, *ScanOf(dialog));
    return TRUE;
  }
  Scan* scan = ScanOf(dialog);
  if (!scan) return FALSE;
  if (message == WM_PAINT) {
    Paint(dialog, *scan);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD code = HIWORD(wParam);
  // Must come before the test for clicks, which ends the handling of focus notifications.
  InputPanelFollowsFocus(dialog, code);
  if (code != BN_CLICKED) return TRUE;
  switch (LOWORD(wParam)) {
    case IDC_TODAY_SCAN_NEXT:
      Search(dialog, *scan, +1);
      return TRUE;
    case IDC_TODAY_SCAN_PREVIOUS:
      Search(dialog, *scan, -1);
      return TRUE;
    case IDC_TODAY_SCAN_ZERO:
      if (!PathAsBitmap(dialog)) ShowNumber(dialog, *scan, 0);
      return TRUE;
    case IDC_TODAY_SCAN_CHECK:
      scan->noMoreHandles = false;
      ShowNumber(dialog, *scan, BoxNumber(dialog));
      return TRUE;
    case kBrowse: {
      std::wstring chosen;
      if (BrowseForFile(dialog, chosen)) {
        SetDlgItemText(dialog, kIconPath, chosen.c_str());
        scan->browsedPath = chosen;
        InvalidateRect(dialog, nullptr, TRUE);
      }
      return TRUE;
    }
    case IDOK:
      // Both values are taken from the boxes, so a number that was typed but never previewed is
      // accepted too.
      scan->number = BoxNumber(dialog);
      scan->iconPath = BoxText(dialog);
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool IconScanDialog(HWND owner, const std::wstring& filePath, std::wstring& iconPath, int& number) {
  Scan scan;
  scan.filePath = filePath;
  scan.iconPath = iconPath;
  scan.number = number;
  INT_PTR result = today::RunTypingDialog(IDD_TODAY_ICON_SCAN, owner, CALLBACK_IconScan, LPARAM(&scan));
  if (result == IDOK) {
    iconPath = scan.iconPath;
    number = scan.number;
    return true;
  }
  // After Cancel a file picked by browsing still reaches the caller although the result is false.
  // A path that was only typed is dropped, and the number is left as it was.
  iconPath = scan.browsedPath.empty() ? iconPath : scan.browsedPath;
  return false;
}

}  // namespace today
