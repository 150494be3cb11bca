/*
 * Drives the NMEA sheet against a fake receiver and checks the lists, the calls made and the
 * stored port index. Tests that need a certain port store its list index before the sheet is made,
 * because the port page reads the setting in its constructor. The driver callback then switches
 * tabs and edits controls, and ends with OK or Cancel. Where the stored index is checked, the
 * sheet sits in an inner block, since the page writes the setting only when it is destroyed.
 * Receiver ports appear in the call texts as numbers, with 0 for A, 1 for B, 2 for C and 5 for F.
 */
#include "setup/NmeaOutputSheet.h"

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "resources/ResourceIds.h"
#include "setup/SetupTestSupport.h"

namespace setup {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// The tab index of the page the sheet adds second.
constexpr int kMessagesPage = 1;

// Gives -1 when nothing is stored, which keeps that case apart from a stored index of 0. The key
// names are written out, so a change of the place where the page keeps the setting makes these
// tests fail.
int StoredPortIndex() {
  return platform::Profile(L"Veltaro", L"GNSS Ombrel").GetInt(L"Settings", L"NMEAPortIndex", -1);
}
void StorePortIndex(int index) {
  platform::Profile(L"Veltaro", L"GNSS Ombrel").WriteInt(L"Settings", L"NMEAPortIndex", index);
}

// Entries beyond the given ones stay zero, and an interval of 0 reads as off. The caller must not
// pass more entries than the table holds.
NmeaOutputTable Output(std::initializer_list<NmeaOutputEntry> entries) {
  NmeaOutputTable table{};
  size_t i = 0;
  for (const NmeaOutputEntry& e : entries) table[i++] = e;
  return table;
}

// The controls of the rows have consecutive ids, so row 3 is the first id plus 3.
int BoxId(int row) { return IDC_NMEA_SENTENCE_FIRST + row; }
int IntervalId(int row) { return IDC_NMEA_INTERVAL_FIRST + row; }
// The order is that of the page's rows, not the message numbers: kGsv is 3 here while its message
// number is 6.
enum Row { kGga, kGll, kGsa, kGsv, kRmc, kRre, kVtg, kZda };

void WaitForSheet(Driver& d) { ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the NMEA sheet")); }

// Reduces the recorded calls of one operation to their texts, so that a whole series can be
// compared at once.
std::vector<std::string> CallsOf(const FakeReceiver& fake, const std::string& operation) {
  std::vector<std::string> texts;
  for (const ui::testing::FakeCall& call : fake.CallsOf(operation)) texts.push_back(call.text);
  return texts;
}

class NmeaOutputSheetTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so each test also starts with a settings
  // object of its own.
  testing::OwnSettings settings_;
};

// With nothing stored the page opens on item 0, COM1, which stands for receiver port 2. The
// sheet's port is 1 until the page loads, so the step from 1 to 2 shows that opening the page
// passes the port on. Baud code 8 selects the item that reads 57600.
TEST_F(NmeaOutputSheetTest, OpensOnComOneThatIsTheBluetoothPortAndShowsItsBaudRate) {
  FakeReceiver fake(2);
  fake.Answer("QueryPortBaudRate", 1, {8});
  CNmeaOutputSheet sheet(&fake);
  EXPECT_EQ(sheet.CurrentReceiverPort(), 1);
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForSheet(d);
    const auto* tabs = ui::StateOf<ui::SheetState>(*d.Latest()->Top());
    EXPECT_EQ(tabs->pages, (std::vector<std::wstring>{L"NMEA Output", L"Messages"}));
    EXPECT_EQ(testing::Combo(d, IDC_NMEA_PORT).selected, 0);
    EXPECT_EQ(testing::PageControl(d, IDC_NMEA_BAUD).text, L"57600");
    EXPECT_EQ(sheet.CurrentReceiverPort(), 2);
    d.Cancel();
  });
  // One query and no more: opening loads the port once, and Cancel adds nothing.
  EXPECT_EQ(testing::ReceiverCalls(fake), std::vector<std::string>{"QueryPortBaudRate(2)"});
}

TEST_F(NmeaOutputSheetTest, EachHandheldPortAddressesItsReceiverPort) {
  FakeReceiver fake(2);
  CNmeaOutputSheet sheet(&fake);
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForSheet(d);
    // Item 0 is already selected when the loop starts, yet selecting it again counts as a change,
    // which gives the second query of port 2.
    for (int item = 0; item < 9; ++item) d.SelectItem(IDC_NMEA_PORT, item);
    d.Cancel();
  });
  // COM1 at the start, then COM1 .. COM9: COM2 is A, COM3 is F, COM5 is B, the rest C.
  EXPECT_EQ(CallsOf(fake, "QueryPortBaudRate"),
            (std::vector<std::string>{"QueryPortBaudRate(2)", "QueryPortBaudRate(2)", "QueryPortBaudRate(0)",
                                      "QueryPortBaudRate(5)", "QueryPortBaudRate(2)", "QueryPortBaudRate(1)",
                                      "QueryPortBaudRate(2)", "QueryPortBaudRate(2)", "QueryPortBaudRate(2)",
                                      "QueryPortBaudRate(2)"}));
}

// A code the list has no item for is taken as no answer: the list keeps what it showed.
TEST_F(NmeaOutputSheetTest, BaudListShowsReportedCodesAndKeepsItsItemForOthers) {
  struct Case {
    // The query's return value; 0 stands for a failed query, whose code must be ignored even if it
    // is a usable one such as 3.
    int result;
    int code;
    int shown;
  };
  // The page starts on item 6, so 6 is what remains after a refused answer. Codes 0, 3 and 9
  // select the item of the same number, while 10, 12 and -1 have none.
  const Case cases[] = {{1, 0, 0}, {1, 3, 3}, {1, 9, 9}, {1, 10, 6}, {1, 12, 6}, {1, -1, 6}, {0, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    FakeReceiver fake(2);
    fake.Answer("QueryPortBaudRate", c.result, {c.code});
    CNmeaOutputSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      EXPECT_EQ(testing::Combo(d, IDC_NMEA_BAUD).selected, c.shown);
      d.Cancel();
    });
  }
}

// The reported table is neither in row order nor limited to sentences with a row, so the page has
// to place each entry by its message number.
TEST_F(NmeaOutputSheetTest, MessagesShowWhatTheReceiverPortOutputs) {
  StorePortIndex(1);  // COM2: port A
  FakeReceiver fake(2);
  fake.Answer("QueryNmeaOutput", 1,
              {Output({{receiver::kNmeaGga, 1.0f},
                       {receiver::kNmeaGst, 1.0f},  // no row for it
                       {receiver::kNmeaGsv, 1.0f},
                       {receiver::kNmeaVtg, 0.0f},
                       {receiver::kNmeaZda, 15.0f},
                       {receiver::kNmeaRmc, 0.05f},
                       {receiver::kNmeaGsa, 60.0009f}})});
  CNmeaOutputSheet sheet(&fake);
  bool busyWhileLoading = false;
  // The hook runs while the query is being made, the moment at which the page's wait cursor has to
  // be in effect.
  fake.OnCall("QueryNmeaOutput", [&] { busyWhileLoading = ui::Loop::Get().Busy(); });
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForSheet(d);
    d.ChangeTab(kMessagesPage);
    struct Expect {
      Row row;
      bool checked;
      int interval;
      const wchar_t* text;
    };
    // The reported 60.0009 seconds still finds the 1 min item, so the match allows a small
    // difference. ZDA at 15 seconds is on but has no item, hence a checked box with an enabled
    // list and no selection. VTG was reported with interval 0 and counts as off, like GLL and RRE,
    // which were not reported.
    const Expect rows[] = {{kGga, true, 4, L"1 sec"},    {kGll, false, -1, L""},
                           {kGsa, true, 18, L"1 min"},   {kGsv, true, 4, L"1 sec"},
                           {kRmc, true, 0, L"0.05 sec"}, {kRre, false, -1, L""},
                           {kVtg, false, -1, L""},       {kZda, true, -1, L""}};
    for (const Expect& e : rows) {
      SCOPED_TRACE(int(e.row));
      EXPECT_EQ(testing::Checked(d, BoxId(e.row)), e.checked);
      EXPECT_TRUE(testing::PageControl(d, BoxId(e.row)).enabled);
      ui::WindowState list = testing::PageControl(d, IntervalId(e.row));
      EXPECT_EQ(list.enabled, e.checked);
      EXPECT_EQ(testing::Combo(d, IntervalId(e.row)).selected, e.interval);
      EXPECT_EQ(list.text, e.text);
    }
    // Clicking a box must switch its interval list at once, in both directions, without another
    // query.
    d.Check(BoxId(kGll), true);
    EXPECT_TRUE(testing::PageControl(d, IntervalId(kGll)).enabled);
    d.Check(BoxId(kGga), false);
    EXPECT_FALSE(testing::PageControl(d, IntervalId(kGga)).enabled);
    d.Cancel();
  });
  EXPECT_TRUE(busyWhileLoading);
  EXPECT_EQ(testing::ReceiverCalls(fake),
            (std::vector<std::string>{"QueryPortBaudRate(0)", "QueryNmeaOutput(0)"}));
}

// Covers the ways a row gets its interval on OK: a new choice, a box switched off, a box switched
// on with and without a choice, and a reported interval the list does not offer.
TEST_F(NmeaOutputSheetTest, OkSetsTheBaudRateThenEverySentenceRowInOrder) {
  StorePortIndex(1);  // COM2: port A
  FakeReceiver fake(2);
  fake.Answer("QueryPortBaudRate", 1, {5});
  fake.Answer(
      "QueryNmeaOutput", 1,
      {Output({{receiver::kNmeaGga, 1.0f}, {receiver::kNmeaGsv, 1.0f}, {receiver::kNmeaZda, 15.0f}})});
  INT_PTR result = 0;
  {
    // The sheet must be gone before the stored index is read at the end of the test.
    CNmeaOutputSheet sheet(&fake);
    result = testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      // The port page is left after this, and the baud item has to survive the tab change to be
      // sent on OK.
      d.SelectItem(IDC_NMEA_BAUD, 9);
      d.ChangeTab(kMessagesPage);
      d.SelectItem(IntervalId(kGga), 8);  // 5 sec
      d.Check(BoxId(kGsv), false);
      d.Check(BoxId(kVtg), true);
      d.SelectItem(IntervalId(kVtg), 1);  // 0.1 sec
      d.Check(BoxId(kRre), true);         // no interval chosen
      d.Ok();
    });
  }
  EXPECT_EQ(result, IDOK);
  // The arguments of SetNmeaMessage are port, message number, on or off, and seconds. Rows
  // switched off are sent too, with 0 seconds, so the receiver ends up with what the page shows.
  // The baud rate comes first because the port page is the first page of the sheet.
  EXPECT_EQ(
      testing::ReceiverCalls(fake),
      (std::vector<std::string>{
          "QueryPortBaudRate(0)", "QueryNmeaOutput(0)", "SetPortBaudRate(0, 9, 0)", "QueryPortBaudRate(0)",
          "SetNmeaMessage(0, 2, true, 5)", "SetNmeaMessage(0, 3, false, 0)", "SetNmeaMessage(0, 4, false, 0)",
          "SetNmeaMessage(0, 6, false, 0)", "SetNmeaMessage(0, 7, false, 0)",
          // Checked without an interval: one second rather than 0, which would switch it off.
          "SetNmeaMessage(0, 8, true, 1)", "SetNmeaMessage(0, 9, true, 0.1)",
          // 15 s is not in the list: the receiver's own interval is kept.
          "SetNmeaMessage(0, 10, true, 15)"}));
  EXPECT_EQ(StoredPortIndex(), 1);
}

// For port C the page sends a handheld port name or NONE instead of a baud rate. Which one depends
// on the boxes if the messages page was opened, and otherwise on the table asked from the
// receiver.
TEST_F(NmeaOutputSheetTest, BluetoothPortGetsTheHandheldPortNameWhenAnySentenceIsOn) {
  struct Case {
    const char* what;
    int portItem;
    bool openMessages;
    bool checkGga;                          // on the messages page, when opened
    std::vector<NmeaOutputEntry> reported;  // what QueryNmeaOutput answers
    int queryResult;
    const char* sent;
  };
  // Items 3 and 8 are COM4 and COM9, both standing for receiver port 2. GST alone gives NONE
  // because the page has no row for it, and a failed query gives NONE even though its table lists
  // GGA.
  const Case cases[] = {
      {"box checked", 3, true, true, {}, 1, "SetBluetoothPort(\"COM4\")"},
      {"no box checked", 3, true, false, {{receiver::kNmeaGga, 1.0f}}, 1, "SetBluetoothPort(\"NONE\")"},
      {"page not opened, GGA on",
       8,
       false,
       false,
       {{receiver::kNmeaGga, 1.0f}},
       1,
       "SetBluetoothPort(\"COM9\")"},
      {"page not opened, only GST on",
       8,
       false,
       false,
       {{receiver::kNmeaGst, 1.0f}},
       1,
       "SetBluetoothPort(\"NONE\")"},
      {"page not opened, query fails",
       3,
       false,
       false,
       {{receiver::kNmeaGga, 1.0f}},
       0,
       "SetBluetoothPort(\"NONE\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stored before the sheet exists, so the page opens on this port and no selection has to be
    // driven.
    StorePortIndex(c.portItem);
    FakeReceiver fake(2);
    NmeaOutputTable table{};
    for (size_t i = 0; i < c.reported.size(); ++i) table[i] = c.reported[i];
    if (c.openMessages) {
      // The page loads GGA on, and the box is then set as the case says.
      fake.Answer("QueryNmeaOutput", 1, {Output({{receiver::kNmeaGga, 1.0f}})});
    } else {
      fake.Answer("QueryNmeaOutput", c.queryResult, {table});
    }
    CNmeaOutputSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      if (c.openMessages) {
        d.ChangeTab(kMessagesPage);
        d.Check(BoxId(kGga), c.checkGga);
      }
      d.Ok();
    });
    EXPECT_EQ(fake.Count("SetPortBaudRate"), 0);
    EXPECT_EQ(CallsOf(fake, "SetBluetoothPort"), std::vector<std::string>{c.sent});
    const std::vector<std::string> calls = testing::ReceiverCalls(fake);
    // The position of the call is looked up so that its successor can be checked: the rate query
    // has to follow directly.
    auto bluetooth = std::find(calls.begin(), calls.end(), c.sent);
    ASSERT_NE(bluetooth, calls.end());
    ASSERT_NE(bluetooth + 1, calls.end());
    EXPECT_EQ(*(bluetooth + 1), "QueryPortBaudRate(2)");
    // The table is fetched once either way, by the messages page when it loads or by the port page
    // on OK, but not by both.
    EXPECT_EQ(fake.Count("QueryNmeaOutput"), 1);
    // A messages page that was not opened has nothing loaded and sends no rows, so the receiver's
    // sentences stay as they are.
    EXPECT_EQ(fake.Count("SetNmeaMessage"), c.openMessages ? 8 : 0);
  }
}

// Two different tables are queued, GGA for the first load and ZDA for the second, so the boxes
// reveal which load they come from.
TEST_F(NmeaOutputSheetTest, MessagesReloadOnlyWhenThePortChanged) {
  StorePortIndex(1);  // COM2: port A
  FakeReceiver fake(2);
  fake.Answer("QueryNmeaOutput", 1, {Output({{receiver::kNmeaGga, 1.0f}})});
  fake.Answer("QueryNmeaOutput", 1, {Output({{receiver::kNmeaZda, 2.0f}})});
  CNmeaOutputSheet sheet(&fake);
  testing::RunSheet(sheet, [&](Driver& d) {
    WaitForSheet(d);
    d.ChangeTab(kMessagesPage);
    EXPECT_TRUE(testing::Checked(d, BoxId(kGga)));
    d.ChangeTab(0);
    d.ChangeTab(kMessagesPage);  // same port: no reload
    d.ChangeTab(0);
    d.SelectItem(IDC_NMEA_PORT, 4);  // COM5: port B
    d.ChangeTab(kMessagesPage);
    // GGA is missing from the second table, so its box is clear only if the reload resets the rows
    // before filling them.
    EXPECT_FALSE(testing::Checked(d, BoxId(kGga)));
    EXPECT_TRUE(testing::Checked(d, BoxId(kZda)));
    EXPECT_EQ(testing::PageControl(d, IntervalId(kZda)).text, L"2 sec");
    EXPECT_EQ(sheet.MessagesPage().LoadedPort(), 1);
    d.Cancel();
  });
  // Three visits to the messages page give two queries, one for port A and one for port B.
  EXPECT_EQ(CallsOf(fake, "QueryNmeaOutput"),
            (std::vector<std::string>{"QueryNmeaOutput(0)", "QueryNmeaOutput(1)"}));
  EXPECT_EQ(fake.Count("SetNmeaMessage"), 0);
}

// The messages page holds port A's sentences when the user picks COM5 and confirms on
// the port page: A's rows go to A, and port B's output is asked for, not taken from A's.
TEST_F(NmeaOutputSheetTest, RowsLoadedForOnePortAreNotWrittenToAnother) {
  StorePortIndex(1);  // COM2: port A
  FakeReceiver fake(2);
  fake.Answer("QueryNmeaOutput", 1, {Output({{receiver::kNmeaGga, 1.0f}})});
  {
    CNmeaOutputSheet sheet(&fake);
    testing::RunSheet(sheet, [&](Driver& d) {
      WaitForSheet(d);
      d.ChangeTab(kMessagesPage);
      d.ChangeTab(0);
      d.SelectItem(IDC_NMEA_PORT, 4);  // COM5: port B
      d.Ok();
    });
    // The sheet is on port B while the loaded rows belong to port A; the calls below must keep the
    // two apart.
    EXPECT_EQ(sheet.CurrentReceiverPort(), 1);
  }
  const std::vector<std::string> calls = testing::ReceiverCalls(fake);
  // The comparison stops after the first sentence row, which is enough to show the port it goes
  // to. The length is checked first because the range below would otherwise run past the end.
  ASSERT_GE(calls.size(), 7u);
  // Port 1 gets its baud rate with the starting item 6, as no rate was answered, and GGA goes to
  // port 0 with the interval loaded from there.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 7),
            (std::vector<std::string>{"QueryPortBaudRate(0)", "QueryNmeaOutput(0)", "QueryPortBaudRate(1)",
                                      "QueryNmeaOutput(1)", "SetPortBaudRate(1, 6, 0)",
                                      "QueryPortBaudRate(1)", "SetNmeaMessage(0, 2, true, 1)"}));
  // The setting holds the list index 4 of COM5, not the receiver port number 1.
  EXPECT_EQ(StoredPortIndex(), 4);
}

// A choice reaches the stored index only through a page change or OK. Picking item 2 and
// cancelling at once therefore keeps 4, while the same pick followed by a tab change stores 2
// despite the Cancel.
TEST_F(NmeaOutputSheetTest, PortIndexIsStoredWhenThePageGoesEvenAfterCancel) {
  struct Case {
    const char* what;
    int stored;  // -1: nothing stored yet
    int chosen;
    bool changePage;
    bool ok;
    int opensOn;
    int storedAfter;
  };
  // An index out of range, 42, opens the page on item 0, and 0 is what gets stored in its place.
  const Case cases[] = {
      {"nothing stored", -1, 0, false, false, 0, 0},
      {"stored COM5, cancelled", 4, 2, false, false, 4, 4},
      {"chosen, page changed, cancelled", 4, 2, true, false, 4, 2},
      {"chosen, OK", 4, 6, false, true, 4, 6},
      {"stored value out of range", 42, 0, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so a value stored by one case does not reach the next and the first
    // case really finds nothing.
    testing::OwnSettings fresh;
    if (c.stored >= 0) StorePortIndex(c.stored);
    FakeReceiver fake(2);
    {
      CNmeaOutputSheet sheet(&fake);
      testing::RunSheet(sheet, [&](Driver& d) {
        WaitForSheet(d);
        EXPECT_EQ(testing::Combo(d, IDC_NMEA_PORT).selected, c.opensOn);
        d.SelectItem(IDC_NMEA_PORT, c.chosen);
        if (c.changePage) d.ChangeTab(kMessagesPage);
        if (c.ok)
          d.Ok();
        else
          d.Cancel();
      });
      if (!c.ok) {
        const std::vector<std::string> calls = testing::ReceiverCalls(fake);
        // A cancelled sheet may have asked the receiver things but must not have set any; rfind
        // from position 0 tests whether the text begins with Query.
        for (const std::string& call : calls) EXPECT_EQ(call.rfind("Query", 0), 0u) << call;
      }
    }
    EXPECT_EQ(StoredPortIndex(), c.storedAfter);
  }
}

}  // namespace
}  // namespace setup
