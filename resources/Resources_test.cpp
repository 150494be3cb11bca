/*
 * Checks the lookups of strings and dialog templates, first against the program's own tables and
 * then with a resource library loaded over them. The table tests compare literal numbers and texts
 * with what String and Dialog return, and walk the built-in tables for duplicate numbers. The
 * library tests load JSON from a temporary file or a string, then check which source answers, and
 * that a refused file changes nothing. The loaded library is shared by the whole process, so the
 * fixture frees it after each test. A change to a built-in text, size or control number has to be
 * matched here.
 */
#include "resources/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "resources/ResourceIds.h"
#include "resources/ResourceLibrary.h"

namespace resources {
namespace {

// Numbers are written out where the literal value itself is to be held fixed; the cases with IDS_
// names hold only the text.
TEST(StringTable, HoldsEveryNumberedStringAsTheProgramsQuoteIt) {
  struct Case {
    int id;
    const wchar_t* text;
  } cases[] = {
      {133, L"SDGPS"},
      {180, L"Unknown"},
      {181, L"Cannot get antenna name."},
      {189, L"Error recording debug data"},
      {190, L"Turn off GNSS"},
      {191, L"Power off GNSS receiver?"},
      {192, L"Cannot power off the GNSS receiver."},
      {209, L"GNSS Firmware: %1"},
      {210, L"System Firmware: %1"},
      {234, L"Version: %1"},
      {310, L"N"},
      {311, L"E"},
      {312, L"S"},
      {313, L"W"},
      {389, L"m"},
      {391, L"ft"},
      {464, L"Cannot connect GPS"},
      {471, L"Internal memory"},
      {472, L"Storage Card"},
      {499, L"GNSS Settings"},
      {501, L"Differential Mode"},
      {502, L"GNSS Status"},
      {503, L"NMEA Output"},
      {505, L"Trouble shooting"},
      {506, L"About"},
      {527, L"min"},
      {528, L"sec"},
      {551, L"DGPS"},
      {552, L"FLOAT"},
      {553, L"FIXED"},
      {651, L"Satellites tracked:"},
      {652, L"Reset"},
      {653, L"Reset GNSS receiver?"},
      {IDS_DIALING_NUMBER, L"Dialing  %1 ..."},
      {IDS_UNABLE_TO_DIAL, L"Unable to dial!"},
      {IDS_SOURCE_TABLE_FAILED, L"Unable to load the source table from the NTRIP caster!"},
  };
  for (const Case& c : cases) EXPECT_EQ(String(c.id), c.text) << c.id;
  // insert reports false for a number it already holds, so a string entered twice fails here with
  // its number.
  std::set<int> ids;
  for (const StringEntry& e : BuiltInStrings())
    EXPECT_TRUE(ids.insert(e.id).second) << "string " << e.id << " twice";
  // An unknown number gives an empty text, not an error; HasString is what tells it from a string
  // that exists.
  EXPECT_EQ(String(99999), L"");
  EXPECT_FALSE(HasString(99999));
  EXPECT_EQ(FormatString(IDS_VERSION, {L"1.0.0"}), L"Version: 1.0.0");
  // Arguments are placed by number, not by order: %2 gives "b" and %1 gives "a". "%%" becomes one
  // percent sign, and %3, which has no argument, becomes nothing, so the expected text ends in a
  // space.
  EXPECT_EQ(FormatText(L"%2 and %1, 100%% %3", {L"a", L"b"}), L"b and a, 100% ");
}

// The lists name controls that must exist; a template may hold more, and an empty list checks just
// the caption. The bare 1 and 2 are IDOK and IDCANCEL.
TEST(DialogTemplates, HoldEveryControlTheDialogsUse) {
  struct Case {
    int dialog;
    const wchar_t* caption;
    std::vector<int> controls;
  } cases[] = {
      {IDD_MAIN_MENU, L"GNSS Ombrel", {1074}},
      {IDD_ABOUT, L"About GNSS Ombrel", {201, 202, 1270, 1311, 1310, 1197, 205}},
      {IDD_REALTIME_DIFF, L"Link", {IDC_LINK_LABEL, IDC_LINK_LIST, IDC_LINK_ACTION}},
      {IDD_GNSS_PAGE,
       L"GNSS",
       {IDC_GNSS_TRACKING, IDC_GNSS_SBAS, IDC_GNSS_MASK, IDC_GNSS_MASK_UNIT, IDC_GNSS_ANTENNA}},
      {IDD_NTRIP_SETTINGS,
       L"NTRIP",
       {IDC_NTRIP_HOST, IDC_NTRIP_PORT, IDC_NTRIP_LOGIN, IDC_NTRIP_PASSWORD, IDC_NTRIP_NETWORK_LABEL,
        IDC_NTRIP_NETWORK, IDC_NTRIP_STATION, IDC_NTRIP_BROWSE, IDC_NTRIP_SEND_POSITION}},
      {IDD_POSITION,
       L"Position",
       {IDC_POS_STATUS_LABEL, IDC_POS_AGE_LABEL, IDC_POS_HRMS_LABEL, IDC_POS_VRMS_LABEL,
        IDC_POS_BASELINE_LABEL, IDC_POS_TTF_LABEL, IDC_POS_LATITUDE, IDC_POS_TTF}},
      {IDD_TODAY_PROGRAM_LIST,
       L"Options",
       {1000, 1049, 1002, 1003, 1004, 1005, 1006, 1009, 1010, 1011, 1036, 1048, 1099, 1008, 2}},
      {IDD_TODAY_ITEM_EDIT, L"File", {1003, 1004, 1005, 1012, 1013, 1099, 2}},
      {IDD_TODAY_FILE_BROWSER, L"Select file", {1079, 1003, 1005, 1014, 2, 1000}},
      {IDD_TODAY_FOLDER_BROWSER, L"Select folder", {1000, 1005, 1014, 1, 2}},
      {IDD_TODAY_ICON_SCAN, L"Scan icon", {1006, 1014, 1015, 2}},
      {IDD_TODAY_OPTIONS_SHEET, L"Options", {1053}},
      {IDD_TODAY_SETTINGS_SHEET, L"Settings", {1094}},
      {IDD_TODAY_PAGE_ABOUT, L"About", {}},
      {IDD_TODAY_PAGE_LANGUAGE, L"Language", {}},
      {IDD_TODAY_PAGE_MAIN,
       L"Main",
       {1063, 1009, 1010, 1011, 1012, 1014, 1015, 1016, 1017, 1054, 1055, 1056, 1057, 1058, 1059, 1060,
        1061}},
      {IDD_TODAY_PAGE_SYSTEM, L"System", {1013, 1062, 1050, 1048, 1097, 1089, 1507, 1508}},
      {IDD_TODAY_PAGE_TAB, L"Tab", {1049, 1032, 1086, 1055, 1056, 1057, 1020, 1072, 1058}},
      {IDD_TODAY_PAGE_SETTINGS_ICON, L"Settings icon", {1091, 1004, 1012, 1005, 1013}},
      {IDD_TODAY_PAGE_ICON, L"Icon", {1048, 1030, 1085, 1090, 1034, 1087, 1052, 1072}},
      {IDD_TODAY_PAGE_MARGINS,
       L"Margins",
       {1064, 1067, 1014, 1015, 1016, 1017, 1018, 1019, 1065, 1066, 1068, 1069, 1070, 1071}},
      {IDD_TODAY_PAGE_SKIN, L"Skin", {1006, 1007, 1073, 1004, 1008, 1010, 1074}},
      {IDD_TODAY_PAGE_SKIN2, L"Skin2", {1009, 1011, 1010, 1012, 1013, 1014}},
      {IDD_TODAY_PAGE_IMPORT, L"Import", {1030, 1106, 1084, 1012}},
      {IDD_TODAY_NAME_BUBBLE, L"", {}},
  };
  for (const Case& c : cases) {
    const DialogTemplate* t = Dialog(c.dialog);
    // ASSERT ends the test here, because the lines below read through the pointer.
    ASSERT_NE(t, nullptr) << c.dialog;
    EXPECT_EQ(t->caption, c.caption) << c.dialog;
    for (int id : c.controls)
      EXPECT_NE(t->Control(id), nullptr) << "dialog " << c.dialog << " control " << id;
  }
  const DialogTemplate* menu = Dialog(IDD_MAIN_MENU);
  EXPECT_EQ(menu->cx, 156);
  EXPECT_EQ(menu->cy, 174);
  const ControlTemplate* list = menu->Control(IDC_MENU_LIST);
  // The list starts at 9 and is 165 high, so it ends at 174, the bottom edge of the menu dialog.
  EXPECT_EQ(std::vector<int>({list->x, list->y, list->cx, list->cy}), std::vector<int>({0, 9, 156, 165}));
  // LVS_ICON is zero and cannot be tested as a bit, so the view type is masked out and compared as
  // a value.
  EXPECT_EQ(list->style & (LVS_TYPEMASK | LVS_NOSCROLL), LVS_ICON | LVS_NOSCROLL);
  EXPECT_EQ(Dialog(IDD_ABOUT)->Control(IDC_ABOUT_ICON)->image, 184);
  EXPECT_EQ(Dialog(IDD_GSM_SETTINGS)->Control(IDC_GSM_PIN)->style & (ES_NUMBER | ES_PASSWORD),
            ES_NUMBER | ES_PASSWORD);
  // The low two bits of a combo box style are its kind as a number, not separate flags:
  // CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3. Masking with 0x3 tells them apart, where testing
  // for the bit of 2 would accept both.
  EXPECT_EQ(Dialog(IDD_GSM_SETTINGS)->Control(IDC_GSM_PHONE)->style & (0x3 | CBS_SORT),
            CBS_DROPDOWN | CBS_SORT);
  EXPECT_EQ(Dialog(IDD_PORT_SETTINGS)->Control(IDC_PORT)->items.size(), 9u);
  EXPECT_EQ(Dialog(IDD_NMEA_OUTPUT)->Control(IDC_NMEA_BAUD)->items.back(), L"115200");
  // The interval boxes are numbered in sequence from IDC_NMEA_INTERVAL_FIRST, one for each
  // sentence row.
  for (int row = 0; row < kNmeaSentenceRows; ++row) {
    const ControlTemplate* interval = Dialog(IDD_NMEA_MESSAGES)->Control(IDC_NMEA_INTERVAL_FIRST + row);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->items.size(), 19u);
    EXPECT_EQ(interval->items.back(), L"1 min");
  }
  EXPECT_EQ(Dialog(IDD_NMEA_MESSAGES)->Control(IDC_NMEA_SENTENCE_FIRST + 5)->text, L"RRE");

  // Every control number is used once per template, and every number box of the Today
  // pages has its up-down control.
  for (const DialogTemplate& t : BuiltInDialogs()) {
    // A new set for each template, since different dialogs reuse the same numbers. IDC_STATIC is
    // exempt because it is shared by controls that need no number of their own.
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls)
      if (c.id != IDC_STATIC) {
        EXPECT_TRUE(ids.insert(c.id).second) << "dialog " << t.id << " control " << c.id;
      }
    // Number boxes outside the child pages are left out: the box 1015 of the icon scan dialog has
    // no up-down control.
    if (t.child)
      for (const ControlTemplate& c : t.controls)
        if (c.type == ControlType::Edit && (c.style & ES_NUMBER)) {
          EXPECT_NE(t.Control(c.id + kTodayUpDownOffset), nullptr) << "dialog " << t.id << " box " << c.id;
        }
  }
}

// Gives the library tests their files and cleans up after them. For each test a new object is
// made, TearDown frees the library, and then the destructor deletes the files.
class ResourceLibraryTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early, so a library left loaded cannot reach the
  // next test.
  void TearDown() override { FreeResourceLibrary(); }
  // The counter separates the files of one test. It starts at 0 again in the next test, by which
  // time the destructor has removed the earlier files.
  std::filesystem::path Write(const std::string& text) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("Lang-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(counter_++) + ".dll");
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // its path is returned. Binary mode keeps the bytes as they are.
    std::ofstream(file, std::ios::binary) << text;
    files_.push_back(file);
    return file;
  }
  ~ResourceLibraryTest() override {
    // remove deletes a symbolic link itself and not its target, which matters for the link to
    // /dev/zero.
    for (auto& f : files_) std::filesystem::remove(f);
  }
  int counter_ = 0;
  // A test that makes a file without Write has to add its path here, or it stays behind.
  std::vector<std::filesystem::path> files_;
};

// The library is keyed by plain numbers and the checks use the names: 464 is
// IDS_CANNOT_CONNECT_GPS, 653 is IDS_RESET_QUESTION and 2002 is IDD_ABOUT.
TEST_F(ResourceLibraryTest, ATranslationReplacesStringsAndTemplatesByNumber) {
  std::string error;
  ASSERT_TRUE(LoadResourceLibrary(Write(R"({
    "format": "ombrel-resources", "version": 1,
    "strings": { "464": "GPS nicht verbunden", "653": "GNSS-Empfänger zurücksetzen?" },
    "dialogs": { "2002": { "caption": "Über GNSS Ombrel", "cx": 156, "cy": 129,
                           "controls": [ { "type": "static", "id": 202, "text": "GNSS Ombrel", "x": 6, "y": 6, "cx": 100, "cy": 10 },
                                         { "type": "button", "id": 1, "text": "OK", "x": 6, "y": 20, "cx": 40, "cy": 14, "style": 0 } ] } }
  })"),
                                  &error))
      << error;
  EXPECT_TRUE(ResourceLibraryLoaded());
  EXPECT_EQ(String(IDS_CANNOT_CONNECT_GPS), L"GPS nicht verbunden");
  // The umlauts show that the file is read as UTF-8 and turned into wide characters.
  EXPECT_EQ(String(IDS_RESET_QUESTION), L"GNSS-Empfänger zurücksetzen?");
  EXPECT_EQ(String(IDS_RESET), L"Reset");  // what the library does not hold stays the program's
  const DialogTemplate* about = Dialog(IDD_ABOUT);
  EXPECT_EQ(about->caption, L"Über GNSS Ombrel");
  EXPECT_EQ(about->controls.size(), 2u);  // the whole template is replaced
  EXPECT_EQ(Dialog(IDD_MAIN_MENU)->caption, L"GNSS Ombrel");
  FreeResourceLibrary();
  EXPECT_EQ(String(IDS_CANNOT_CONNECT_GPS), L"Cannot connect GPS");
  // The template is looked up again, as the pointer taken above still belongs to the library.
  EXPECT_EQ(Dialog(IDD_ABOUT)->caption, L"About GNSS Ombrel");
}

// Each text has one defect, and the reason is a part of the message that must name it. The x of
// 2147483647 is the largest 32-bit int, where adding a width would overflow.
TEST_F(ResourceLibraryTest, AMalformedLibraryIsReportedAndNotUsed) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"not json", "not a JSON object"},
      {R"({"format": "other", "version": 1})", "format"},
      {R"({"format": "ombrel-resources", "version": 2})", "version"},
      {R"({"format": "ombrel-resources", "version": 1, "strings": {"abc": "x"}})", "string \"abc\""},
      {R"({"format": "ombrel-resources", "version": 1, "strings": {"464": 5}})", "string \"464\""},
      {R"({"format": "ombrel-resources", "version": 1, "dialogs": {"2002": {"cx": 10}}})", "missing \"cy\""},
      {R"({"format": "ombrel-resources", "version": 1, "dialogs": {"2002": {"cx": 10, "cy": 10, "controls": [{"type": "knob", "x": 0, "y": 0, "cx": 1, "cy": 1}]}}})",
       "unknown control type"},
      {R"({"format": "ombrel-resources", "version": 1, "dialogs": {"2002": {"cx": 10, "cy": 10, "controls": [{"type": "edit", "x": 2147483647, "y": 0, "cx": 1, "cy": 1}]}}})",
       "outside"},
      {R"({"format": "ombrel-resources", "version": 1, "dialogs": {"2002": {"cx": 10, "cy": 10, "controls": [{"type": "custom", "x": 0, "y": 0, "cx": 1, "cy": 1}]}}})",
       "className"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadResourceLibrary(Write(c.text), &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    // Checked after each refusal, so that a library rejected halfway leaves neither a loaded state
    // nor a string behind.
    EXPECT_FALSE(ResourceLibraryLoaded());
    EXPECT_EQ(String(IDS_CANNOT_CONNECT_GPS), L"Cannot connect GPS");
  }
  std::string error;
  // A path given explicitly must report a missing file, unlike LoadResourceLibraryBesideProgram,
  // for which absence is no error.
  EXPECT_FALSE(LoadResourceLibrary("/nonexistent/Lang.dll", &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// Reading these files blindly could hang or run on: opening a FIFO waits for a writer, and
// /dev/zero has no end.
TEST_F(ResourceLibraryTest, OnlyARegularFileOfBoundedSizeIsRead) {
  // Write is used for its unique name. The empty file it makes is already listed for removal; the
  // FIFO beside it is added separately.
  const std::filesystem::path fifo = Write("").replace_extension(".fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  files_.push_back(fifo);
  const std::filesystem::path zero = Write("").replace_extension(".zero");
  std::filesystem::create_symlink("/dev/zero", zero);
  files_.push_back(zero);
  const std::filesystem::path huge = Write("{}");
  // The limit is 16 << 20 = 16777216 bytes, and this file is one byte larger.
  std::filesystem::resize_file(huge, (16 << 20) + 1);
  struct Case {
    std::filesystem::path file;
    const char* reason;
  } cases[] = {
      {fifo, "not a regular file (a FIFO)"},
      {zero, "not a regular file (a character device)"},
      {huge, "larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadResourceLibrary(c.file, &error));
    // The whole message is compared. For the link it names the character device, so the check has
    // to look at the target.
    EXPECT_EQ(error, c.file.string() + ": cannot be read: " + c.reason);
    EXPECT_FALSE(ResourceLibraryLoaded());
  }
}

// Writes the whole built-in table as one library and loads it, so a field lost on the way through
// JSON shows up as a difference.
TEST_F(ResourceLibraryTest, EveryBuiltInTemplateSurvivesItsJsonForm) {
  std::string dialogs;
  for (const DialogTemplate& t : BuiltInDialogs())
    dialogs +=
        (dialogs.empty() ? "" : ",") + ("\"" + std::to_string(t.id) + "\": " + DialogTemplateToJson(t));
  std::string error;
  ASSERT_TRUE(LoadResourceLibraryText(
      R"({"format": "ombrel-resources", "version": 1, "dialogs": {)" + dialogs + "}}", &error))
      << error;
  for (const DialogTemplate& t : BuiltInDialogs()) {
    const DialogTemplate* loaded = Dialog(t.id);
    // Different addresses prove that the template came from the library. If Dialog had fallen back
    // to the built-in one, the comparison below would match it with itself.
    ASSERT_NE(loaded, &t);
    EXPECT_EQ(*loaded, t) << t.id;
  }
}

// The registration is not undone, so 2999 remains known to tests that run later in this process.
TEST(RegisteredDialogs, ReplaceTheBuiltInTemplateOfTheirNumber) {
  DialogTemplate sample;
  sample.id = 2999;
  sample.caption = L"Sample";
  sample.cx = 100, sample.cy = 50;
  RegisterDialog(sample);
  ASSERT_NE(Dialog(2999), nullptr);
  EXPECT_EQ(Dialog(2999)->caption, L"Sample");
}

}  // namespace
}  // namespace resources
