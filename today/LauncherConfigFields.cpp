/*
 * Lists each setting once, so that a reader or writer can handle a record by walking a table
 * instead of naming its members. Small builders fill the rows: for numbers and for texts, one
 * makes settings kept in both registry and file and one makes file-only settings. A row's place in
 * its table is its place in the file, so moving or inserting rows changes the file format.
 */
#include "today/LauncherConfigFields.h"

namespace today {

namespace {
// The unused member pointer stays null, which is how a row tells whether it holds a number or a
// text. Version 0 means that no file is too old to have the setting.
template <class Record>
constexpr SettingField<Record> Number(const wchar_t* registryName, int Record::*member) {
  return {registryName, true, member, nullptr, 0};
}
template <class Record>
constexpr SettingField<Record> Text(const wchar_t* registryName, std::wstring Record::*member) {
  return {registryName, true, nullptr, member, 0};
}
// The since argument is the first file version with the setting: a 1201 file has ImportPath but
// not MenuBarMargin, which came with 1202.
template <class Record>
constexpr SettingField<Record> FileOnlyNumber(const wchar_t* name, int Record::*member, int since) {
  return {name, false, member, nullptr, since};
}
template <class Record>
constexpr SettingField<Record> FileOnlyText(const wchar_t* name, std::wstring Record::*member, int since) {
  return {name, false, nullptr, member, since};
}
using C = LauncherConfig;
using G = LauncherGroup;
using I = LauncherItem;
}  // namespace

// The size must match the rows and the header's declaration: too few rows would still compile and
// leave a last row with a null name.
const std::array<SettingField<LauncherConfig>, 18> kGlobalFields = {
    Number(L"system_height", &C::ItemHeight),
    Number(L"ShowIconSec", &C::IconDelay),
    Number(L"reverse_arrow", &C::ReverseArrows),
    Number(L"language", &C::Language),
    Number(L"GroupNameEnable", &C::MenuBarEnable),
    Number(L"GroupLabelFixWidth", &C::FixedTabWidth),
    Number(L"GroupLabelWidth", &C::TabWidth),
    Number(L"tab_border", &C::TabBorder),
    Number(L"tab_border3d", &C::TabBorder3d),
    Number(L"tab_line_extend", &C::TabLineExtend),
    Number(L"menu_at_bottom", &C::MenuAtBottom),
    Text(L"GearIconPath", &C::SettingsShortcut),
    Text(L"GearIconCmd", &C::SettingsShortcutArgs),
    Number(L"geariconenable", &C::SettingsIconEnable),
    Number(L"arrowiconenable", &C::ArrowIconsEnable),
    FileOnlyNumber(L"MenuBarMargin", &C::MenuBarMargin, 1202),
    FileOnlyNumber(L"TabLineWrapAround", &C::TabLineWrapAround, 1203),
    FileOnlyNumber(L"TapEmptyAdvances", &C::TapEmptyAdvances, 1204),
};

const std::array<SettingField<LauncherGroup>, 20> kGroupFields = {
    Text(L"groupname", &G::Name),
    Number(L"groupcheck", &G::Enabled),
    Number(L"HMargin", &G::HMargin),
    Number(L"VMargin", &G::VMargin),
    Number(L"WinLeftMargin", &G::WinLeftMargin),
    Number(L"WinTopMargin", &G::WinTopMargin),
    Number(L"WinRightMargin", &G::WinRightMargin),
    Number(L"WinBottomMargin", &G::WinBottomMargin),
    Number(L"IconSize", &G::IconSize),
    Number(L"IconNameEnable", &G::IconNameEnable),
    Number(L"IconNameWidth", &G::IconNameWidth),
    Number(L"IconNameBottom", &G::IconNameBottom),
    Number(L"IconNameHeight", &G::IconNameHeight),
    Text(L"backbmpfile", &G::BackBmpFile),
    Number(L"stretch_backbmp", &G::StretchBackBmp),
    Text(L"settingbmpfile", &G::SettingBmpFile),
    Text(L"arrowbmpfile", &G::ArrowBmpFile),
    Text(L"arrowbmpfile2", &G::ArrowBmpFile2),
    Text(L"arrowbmpfile3", &G::ArrowBmpFile3),
    FileOnlyText(L"ImportPath", &G::ImportPath, 1201),
};

// Name is file-only yet has version 0, because item blocks of any file version hold it.
const std::array<SettingField<LauncherItem>, 5> kItemFileFields = {
    FileOnlyText(L"Name", &I::Name, 0),    Text(L"FileName", &I::FileName),
    Text(L"CommnadLine", &I::CommandLine),  // the stored name is spelled this way
    Text(L"IconPath", &I::IconPath),       Number(L"IconResource", &I::IconResource),
};

}  // namespace today
