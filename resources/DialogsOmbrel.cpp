// Ombrel's dialog templates: the main menu, About, the pages of every sheet and the small
// dialogs of the correction links. Pages are 156 dialog units wide.
#include "resources/BuiltInDialogs.h"
#include "resources/ResourceIds.h"
#include "resources/TemplateBuilders.h"

namespace resources {

using namespace build;

namespace {

// Being a named variable, the initializer_list keeps its array of pointers alive as long as
// itself, so the page builders can read it on every call. The correction port page and the NMEA
// output page share this list.
const std::initializer_list<const wchar_t*> kComPorts = {L"COM1", L"COM2", L"COM3", L"COM4", L"COM5",
                                                         L"COM6", L"COM7", L"COM8", L"COM9"};
// The entries are texts, and an entry's position is not its rate: index 5 is "9600". Three pages
// share the list, so a rate added here appears on the radio type, port and NMEA output pages
// alike.
const std::initializer_list<const wchar_t*> kBaudRates = {L"300",  L"600",   L"1200",  L"2400",  L"4800",
                                                          L"9600", L"19200", L"38400", L"57600", L"115200"};
// The steps are uneven and the unit changes at the end: index 4 is "1 sec", index 14 is "20 sec"
// and index 18 is "1 min". An index therefore can't be turned into seconds by arithmetic.
const std::initializer_list<const wchar_t*> kIntervals = {
    L"0.05 sec", L"0.1 sec", L"0.2 sec", L"0.5 sec", L"1 sec", L"2 sec", L"3 sec",
    L"4 sec",    L"5 sec",   L"6 sec",   L"7 sec",   L"8 sec", L"9 sec", L"10 sec",
    L"20 sec",   L"30 sec",  L"40 sec",  L"50 sec",  L"1 min"};

// Builds one check box and one interval list per sentence. Row i uses the two FIRST ids plus i, so
// both id ranges must be kNmeaSentenceRows long, without gaps and without overlapping. Row 3, GSV,
// has its list at y 60 and its check box at y 62, both with an id offset of 3.
DialogTemplate NmeaMessages() {
  // The position in this array ties a sentence to its ids, so reordering the names moves them to
  // other controls. If kNmeaSentenceRows grows without a new name here, the tail holds null
  // pointers that the loop passes on as texts.
  static const wchar_t* const kSentences[kNmeaSentenceRows] = {L"GGA", L"GLL", L"GSA", L"GSV",
                                                               L"RMC", L"RRE", L"VTG", L"ZDA"};
  std::vector<ControlTemplate> controls;
  for (int i = 0; i < kNmeaSentenceRows; ++i) {
    // The eighth row starts at 6 + 18 * 7 = 132. A ninth would start at 150 and a tenth at 168,
    // almost at the page's lower edge of 177.
    int y = 6 + 18 * i;
    controls.push_back(Check(IDC_NMEA_SENTENCE_FIRST + i, kSentences[i], 8, y + 2, 40));
    controls.push_back(DropList(IDC_NMEA_INTERVAL_FIRST + i, 56, y, 80, kIntervals, 90));
  }
  return Dialog(IDD_NMEA_MESSAGES, L"Messages", 156, 177, std::move(controls));
}

// Lays out eleven rows, each a caption with an empty value label beside it that is found by its
// id. Rows are 15 units apart from y 4, so the last one starts at 154; a twelfth would start at
// 169, close to the bottom edge at 177.
DialogTemplate Position() {
  struct Row {
    // The first five captions share IDC_STATIC, so DialogTemplate::Control finds only the first of
    // them, "Latitude:". A caption that has to be found by itself needs its own id, as those from
    // "Status:" on have.
    int labelId;
    const wchar_t* label;
    int valueId;
  };
  static const Row kRows[] = {
      {IDC_STATIC, L"Latitude:", IDC_POS_LATITUDE},
      {IDC_STATIC, L"Longitude:", IDC_POS_LONGITUDE},
      {IDC_STATIC, L"Altitude:", IDC_POS_ALTITUDE},
      {IDC_STATIC, L"Satellites:", IDC_POS_SATELLITES},
      {IDC_STATIC, L"PDOP:", IDC_POS_PDOP},
      {IDC_POS_STATUS_LABEL, L"Status:", IDC_POS_STATUS},
      {IDC_POS_AGE_LABEL, L"Age:", IDC_POS_AGE},
      {IDC_POS_HRMS_LABEL, L"HRMS:", IDC_POS_HRMS},
      {IDC_POS_VRMS_LABEL, L"VRMS:", IDC_POS_VRMS},
      {IDC_POS_BASELINE_LABEL, L"Baseline:", IDC_POS_BASELINE},
      {IDC_POS_TTF_LABEL, L"Time to FIXED:", IDC_POS_TTF},
  };
  std::vector<ControlTemplate> controls;
  int y = 4;
  for (const Row& row : kRows) {
    controls.push_back(Label(row.labelId, row.label, 4, y, 60));
    // Captions cover x 4 to 64 and values 66 to 152, which leaves 4 units at the right edge of the
    // page.
    controls.push_back(Label(row.valueId, L"", 66, y, 86));
    y += 15;
  }
  return Dialog(IDD_POSITION, L"Position", 156, 177, std::move(controls));
}

}  // namespace

// Builds all templates afresh on each call and hands them to the caller by value. Statements that
// use d.back() change the dialog pushed just before them, so nothing may be pushed in between.
std::vector<DialogTemplate> OmbrelDialogs() {
  std::vector<DialogTemplate> d;
  d.push_back(Dialog(
      IDD_MAIN_MENU, L"GNSS Ombrel", 156, 174,
      {List(IDC_MENU_LIST, 0, 9, 156, 165, LVS_ICON | LVS_NOSCROLL | LVS_SINGLESEL | LVS_AUTOARRANGE)}));
  // controls.back() is the menu list because it is the dialog's only control; a control added
  // after it would lose its border bit instead. The list spans the full width of 156 and ends at
  // the bottom, 9 + 165 = 174.
  d.back().controls.back().style &= ~WS_BORDER;

  // The version labels start empty and must be given their text by id. The two firmware lines have
  // no separate value control, so a version shown there has to go into the same label, behind its
  // caption.
  d.push_back(Dialog(IDD_ABOUT, L"About GNSS Ombrel", 156, 129,
                     {
                         Icon(IDC_ABOUT_ICON, 184, 6, 6),
                         Label(IDC_ABOUT_NAME, L"GNSS Ombrel", 32, 8, 118),
                         Label(IDC_ABOUT_VERSION, L"", 32, 20, 118),
                         Label(IDC_ABOUT_SERVICE_LABEL, L"GNSS Service", 6, 40, 144),
                         Label(IDC_ABOUT_SERVICE_VERSION, L"", 6, 52, 144),
                         Label(IDC_ABOUT_GNSS_FIRMWARE, L"GNSS Firmware:", 6, 72, 144),
                         Label(IDC_ABOUT_SYSTEM_FIRMWARE, L"System Firmware:", 6, 86, 144),
                     }));

  // The caption is 18 units high and ends at 24, two above the list. LVS_SHOWSELALWAYS keeps the
  // chosen link visibly selected when the focus moves to the button below, which acts on that
  // choice.
  d.push_back(
      Dialog(IDD_REALTIME_DIFF, L"Link", 156, 177,
             {
                 Label(IDC_LINK_LABEL, L"Real-time differential correction data link:", 6, 6, 144, 18),
                 List(IDC_LINK_LIST, 6, 26, 144, 72,
                      LVS_SMALLICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT),
                 Push(IDC_LINK_ACTION, L"Settings...", 6, 104, 70),
             }));

  // The radio type list has no items in the template, so it stays empty until code adds them,
  // while the rates come ready from kBaudRates.
  d.push_back(Dialog(IDD_UHF_TYPE, L"Radio", 156, 177,
                     {
                         Label(IDC_UHF_TYPE_LABEL, L"Radio type:", 6, 8, 54),
                         DropList(IDC_UHF_TYPE, 62, 6, 88),
                         Label(IDC_UHF_BAUD_LABEL, L"Baud Rate", 6, 26, 54),
                         DropList(IDC_UHF_BAUD, 62, 24, 88, kBaudRates),
                     }));

  // The channel, speed and protocol lists start without items. A slider shows no text of its own,
  // so the centred label under it, at the same x and width, carries the wording; "Low" is just its
  // first text and has to be changed along with the slider.
  d.push_back(Dialog(IDD_UHF_SETTINGS, L"Settings", 156, 177,
                     {
                         Label(IDC_UHF_CHANNEL_LABEL, L"Channel:", 6, 8, 54),
                         DropList(IDC_UHF_CHANNEL, 62, 6, 88),
                         Label(IDC_UHF_SPEED_LABEL, L"Air link speed:", 6, 26, 54),
                         DropList(IDC_UHF_SPEED, 62, 24, 88),
                         Label(IDC_UHF_PROTOCOL_LABEL, L"Protocol:", 6, 44, 54),
                         DropList(IDC_UHF_PROTOCOL, 62, 42, 88),
                         Label(IDC_UHF_SENSITIVITY_LABEL, L"Sensitivity:", 6, 62, 54),
                         SliderBar(IDC_UHF_SENSITIVITY, 62, 60, 88),
                         Label(IDC_UHF_SENSITIVITY_TEXT, L"Low", 62, 76, 88, 10, SS_CENTER),
                         Check(IDC_UHF_TURN_ON, L"Turn on", 6, 94, 80),
                     }));

  // ES_NUMBER refuses typed characters other than digits and ES_PASSWORD masks them. The phone
  // number is an editable combo box, so an entry need not come from its list.
  d.push_back(Dialog(IDD_GSM_SETTINGS, L"Settings", 156, 177,
                     {
                         Label(IDC_GSM_PHONE_LABEL, L"Phone Number:", 6, 8, 144),
                         DropDown(IDC_GSM_PHONE, 6, 20, 144, true),
                         Label(IDC_GSM_PIN_LABEL, L"PIN Code:", 6, 40, 144),
                         EditBox(IDC_GSM_PIN, 6, 52, 80, ES_NUMBER | ES_PASSWORD),
                     }));

  // The two choices carry the same captions as the Direct IP and NTRIP settings pages built
  // further down.
  d.push_back(Dialog(IDD_GPRS_MODE, L"Mode", 156, 177,
                     {
                         Radio(IDC_MODE_DIRECT_IP, L"Direct IP", 10, 10, 120, true),
                         Radio(IDC_MODE_NTRIP, L"NTRIP", 10, 26, 120, false),
                     }));

  // Four rows at a pitch of 18, each caption 2 units lower than its control. Only the PIN is
  // limited to digits; the password is masked but takes any characters.
  d.push_back(Dialog(IDD_GPRS_SETTINGS, L"GPRS", 156, 177,
                     {
                         Label(IDC_GPRS_APN_LABEL, L"Access Point:", 6, 8, 54),
                         DropDown(IDC_GPRS_APN, 62, 6, 88, true),
                         Label(IDC_GPRS_LOGIN_LABEL, L"Login:", 6, 26, 54),
                         EditBox(IDC_GPRS_LOGIN, 62, 24, 88),
                         Label(IDC_GPRS_PASSWORD_LABEL, L"Password:", 6, 44, 54),
                         EditBox(IDC_GPRS_PASSWORD, 62, 42, 88, ES_PASSWORD),
                         Label(IDC_GPRS_PIN_LABEL, L"PIN Code:", 6, 62, 54),
                         EditBox(IDC_GPRS_PIN, 62, 60, 88, ES_NUMBER | ES_PASSWORD),
                     }));

  // The host box runs from 48 to 150, which keeps the same 6-unit right margin as the boxes on the
  // GPRS page.
  d.push_back(Dialog(IDD_DIRECT_IP_SETTINGS, L"Direct IP", 156, 177,
                     {
                         Label(IDC_DIP_HOST_LABEL, L"Host:", 6, 8, 40),
                         DropDown(IDC_DIP_HOST, 48, 6, 102, true),
                         Label(IDC_DIP_PORT_LABEL, L"Port:", 6, 26, 40),
                         EditBox(IDC_DIP_PORT, 48, 24, 50),
                     }));

  // Rows are 16 units apart here instead of 18, which lets six captioned rows and the check box
  // fit by y 104. In the station row the edit box ends at 52 + 60 = 112 and the button fills 114
  // to 150, so widening one means narrowing the other.
  d.push_back(Dialog(IDD_NTRIP_SETTINGS, L"NTRIP", 156, 177,
                     {
                         Label(IDC_NTRIP_HOST_LABEL, L"Host:", 6, 8, 44),
                         DropDown(IDC_NTRIP_HOST, 52, 6, 98, true),
                         Label(IDC_NTRIP_PORT_LABEL, L"Port:", 6, 24, 44),
                         EditBox(IDC_NTRIP_PORT, 52, 22, 50),
                         Label(IDC_NTRIP_LOGIN_LABEL, L"Login:", 6, 40, 44),
                         EditBox(IDC_NTRIP_LOGIN, 52, 38, 98),
                         Label(IDC_NTRIP_PASSWORD_LABEL, L"Password:", 6, 56, 44),
                         EditBox(IDC_NTRIP_PASSWORD, 52, 54, 98, ES_PASSWORD),
                         Label(IDC_NTRIP_NETWORK_LABEL, L"Network:", 6, 72, 44),
                         DropList(IDC_NTRIP_NETWORK, 52, 70, 98),
                         Label(IDC_NTRIP_STATION_LABEL, L"Station:", 6, 88, 44),
                         EditBox(IDC_NTRIP_STATION, 52, 86, 60),
                         Push(IDC_NTRIP_BROWSE, L"Browse...", 114, 86, 36, 12),
                         Check(IDC_NTRIP_SEND_POSITION, L"Send position to network", 6, 104, 144),
                     }));

  // Rows that only some kinds of source have share a place: host and port with the
  // device (or file) and its rate.
  d.push_back(Dialog(IDD_COMPUTER_LINK, L"Internet (this computer)", 156, 177,
                     {
                         Label(IDC_CL_PROFILE_LABEL, L"Profile:", 6, 8, 44),
                         DropDown(IDC_CL_PROFILE, 52, 6, 98, true),
                         Label(IDC_CL_KIND_LABEL, L"Kind:", 6, 22, 44),
                         DropList(IDC_CL_KIND, 52, 20, 98),
                         Label(IDC_CL_HOST_LABEL, L"Host:", 6, 36, 44),
                         EditBox(IDC_CL_HOST, 52, 34, 98),
                         Label(IDC_CL_PATH_LABEL, L"Device:", 6, 36, 44),
                         EditBox(IDC_CL_PATH, 52, 34, 98),
                         Label(IDC_CL_PORT_LABEL, L"Port:", 6, 50, 44),
                         EditBox(IDC_CL_PORT, 52, 48, 50),
                         Label(IDC_CL_BAUD_LABEL, L"Baud:", 6, 50, 44),
                         DropList(IDC_CL_BAUD, 52, 48, 60),
                         Label(IDC_CL_MOUNT_LABEL, L"Station:", 6, 64, 44),
                         EditBox(IDC_CL_MOUNT, 52, 62, 60),
                         Push(IDC_CL_BROWSE, L"Browse...", 114, 62, 36, 12),
                         Label(IDC_CL_USER_LABEL, L"User:", 6, 78, 44),
                         EditBox(IDC_CL_USER, 52, 76, 98),
                         Label(IDC_CL_PASSWORD_LABEL, L"Password:", 6, 92, 44),
                         EditBox(IDC_CL_PASSWORD, 52, 90, 98, ES_PASSWORD),
                         Check(IDC_CL_SEND_GGA, L"Send position to caster", 6, 106, 144),
                         Check(IDC_CL_RECONNECT, L"Reconnect at start", 6, 118, 144),
                         Push(IDC_CL_CONNECT, L"Connect", 6, 132, 60, 14),
                         Push(IDC_CL_OPTIONS, L"Options...", 90, 132, 60, 14),
                         Label(IDC_CL_STATE, L"Not connected", 6, 150, 144),
                         Label(IDC_CL_RETRY, L"", 6, 162, 144),
                     }));

  // The unit, seconds, stands in the captions, so the three number boxes have no unit label.
  // ES_NUMBER also refuses a typed sign or decimal point, which leaves whole seconds. The fallback
  // list starts empty and needs its profile names added by code.
  d.push_back(Dialog(IDD_COMPUTER_LINK_OPTIONS, L"Link Options", 156, 177,
                     {
                         Label(IDC_CLO_FALLBACK_LABEL, L"Fall back to profile:", 6, 8, 144),
                         DropList(IDC_CLO_FALLBACK, 6, 20, 144),
                         Label(IDC_CLO_FALLBACK_AFTER_LABEL, L"after s without corrections:", 6, 38, 104),
                         EditBox(IDC_CLO_FALLBACK_AFTER, 112, 36, 38, ES_NUMBER),
                         Label(IDC_CLO_GGA_INTERVAL_LABEL, L"Send GGA every s:", 6, 56, 104),
                         EditBox(IDC_CLO_GGA_INTERVAL, 112, 54, 38, ES_NUMBER),
                         Label(IDC_CLO_NO_DATA_LABEL, L"No data after s:", 6, 74, 104),
                         EditBox(IDC_CLO_NO_DATA, 112, 72, 38, ES_NUMBER),
                     }));

  // A template can't describe list columns, and a report-style list shows no rows until it has
  // one, so code must insert the columns first. The list ends at 154; the button below it ends at
  // 153 across and 174 down, 3 units from both edges.
  d.push_back(
      Dialog(IDD_NTRIP_STATIONS, L"NTRIP Stations", 156, 177,
             {
                 List(IDC_STATIONS_LIST, 0, 0, 156, 154, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                 Push(IDC_STATIONS_DETAILS, L"Details...", 90, 158, 63, 16),
             }));

  // The list covers the whole dialog, so another control would need space taken from it. Its
  // columns too must be inserted by code.
  d.push_back(Dialog(IDD_NTRIP_STATION_DETAILS, L"NTRIP Station Details", 156, 177,
                     {List(IDC_DETAILS_LIST, 0, 0, 156, 177, LVS_REPORT | LVS_SINGLESEL)}));

  // The button is centred: 53 units on either side of its 50 make 156.
  d.push_back(Dialog(IDD_DIALING, L"Dialing...", 156, 60,
                     {
                         Label(IDC_DIALING_STATUS, L"Dialing...", 6, 10, 144),
                         Push(IDC_DIALING_CLOSE, L"Close", 53, 32, 50),
                     }));
  // okButton is true by default, so without this line the title bar would offer OK as well as the
  // dialog's own Close button.
  d.back().okButton = false;

  // Has the same layout and lists as the NMEA Output page but ids of its own, so the two pages can
  // be told apart by control id.
  d.push_back(Dialog(IDD_PORT_SETTINGS, L"Port", 156, 177,
                     {
                         Label(IDC_PORT_LABEL, L"Port:", 6, 8, 50),
                         DropList(IDC_PORT, 62, 6, 88, kComPorts),
                         Label(IDC_PORT_BAUD_LABEL, L"Baud Rate:", 6, 26, 50),
                         DropList(IDC_PORT_BAUD, 62, 24, 88, kBaudRates),
                     }));

  // The {} stands for "no initial items" and is needed because another argument follows it; both
  // lists are therefore empty until code fills them. The mask's unit is a label of its own,
  // starting 4 units after the edit box ends at 98.
  d.push_back(Dialog(IDD_GNSS_PAGE, L"GNSS", 156, 177,
                     {
                         Label(IDC_GNSS_TRACKING_LABEL, L"Tracking mode:", 6, 8, 144),
                         DropList(IDC_GNSS_TRACKING, 6, 20, 144, {}, 70),
                         Check(IDC_GNSS_SBAS, L"Use SBAS", 6, 38, 120),
                         Label(IDC_GNSS_MASK_LABEL, L"Elevation mask:", 6, 56, 60),
                         EditBox(IDC_GNSS_MASK, 68, 54, 30),
                         Label(IDC_GNSS_MASK_UNIT, L"deg", 102, 56, 20),
                         Label(IDC_GNSS_ANTENNA_LABEL, L"External antenna:", 6, 74, 144),
                         DropList(IDC_GNSS_ANTENNA, 6, 86, 144, {}, 70),
                     }));

  d.push_back(Dialog(IDD_NMEA_OUTPUT, L"NMEA Output", 156, 177,
                     {
                         Label(IDC_NMEA_PORT_LABEL, L"Port:", 6, 8, 50),
                         DropList(IDC_NMEA_PORT, 62, 6, 88, kComPorts),
                         Label(IDC_NMEA_BAUD_LABEL, L"Baud Rate:", 6, 26, 50),
                         DropList(IDC_NMEA_BAUD, 62, 24, 88, kBaudRates),
                     }));

  d.push_back(NmeaMessages());

  // The storage list also starts empty, so the places to choose from must be added at run time.
  d.push_back(Dialog(IDD_TROUBLESHOOT, L"Troubleshoot", 156, 177,
                     {
                         Check(IDC_TROUBLE_DEBUG, L"Enable debug file output", 6, 8, 144),
                         Label(IDC_TROUBLE_STORAGE_LABEL, L"Storage:", 6, 26, 60),
                         DropList(IDC_TROUBLE_STORAGE, 6, 38, 144, {}, 40),
                     }));

  d.push_back(Position());
  // This page and the next have no controls, so Control returns nullptr for any id and whatever
  // they show must come from code. Their templates supply just the id, caption and size.
  d.push_back(Dialog(IDD_SATELLITES, L"Satellites", 156, 177, {}));
  d.push_back(Dialog(IDD_SIGNAL, L"Signal", 156, 177, {}));
  // Each file label is indented by 10 units under its check box and is 28 high, enough for a long
  // path to wrap. The first ends at 48, 8 units above the second check box.
  d.push_back(Dialog(IDD_RECORDING, L"Record", 156, 177,
                     {
                         Check(IDC_RECORD_TRACK, L"Record a track (GPX)", 6, 8, 144),
                         Label(IDC_RECORD_TRACK_FILE, L"", 16, 20, 134, 28),
                         Check(IDC_RECORD_NMEA, L"Record the NMEA log", 6, 56, 144),
                         Label(IDC_RECORD_NMEA_FILE, L"", 16, 68, 134, 28),
                     }));
  // The controls are stacked almost without gaps: the four labels end at 53, the list runs from 55
  // to 119 and the hints from 121 to 176, one unit short of the page's height. Making any of them
  // taller means shrinking another.
  d.push_back(Dialog(IDD_CORRECTIONS, L"Corrections", 156, 177,
                     {
                         Label(IDC_CORR_LINK, L"", 2, 2, 152, 18),
                         Label(IDC_CORR_STATION, L"", 2, 21, 152, 10),
                         Label(IDC_CORR_AGE, L"", 2, 32, 152, 10),
                         Label(IDC_CORR_FRAMES, L"", 2, 43, 152, 10),
                         List(IDC_CORR_TYPES, 0, 55, 156, 64, LVS_REPORT | LVS_SINGLESEL),
                         Label(IDC_CORR_HINTS, L"", 2, 121, 152, 55),
                     }));
  return d;
}

}  // namespace resources
