/*
 * Shows the receiver's fix as text, refreshed by a timer that starts with the dialog. Each Refresh
 * reads the receiver, lets the text builders decide wording and visibility, and fills the rows.
 * The freshness check comes last, because ShowOld has to overwrite what the same pass has just
 * written.
 */
#include "status/PositionPage.h"

#include "platform/Process.h"
#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"

namespace {

// The fields that get the bold font and that ShowOld empties. A value field left out of this list
// would keep its last text after the link is lost.
constexpr int kValueFields[] = {IDC_POS_LATITUDE, IDC_POS_LONGITUDE, IDC_POS_ALTITUDE, IDC_POS_SATELLITES,
                                IDC_POS_PDOP,     IDC_POS_STATUS,    IDC_POS_AGE,      IDC_POS_HRMS,
                                IDC_POS_VRMS,     IDC_POS_BASELINE,  IDC_POS_TTF};

}  // namespace

CPositionPage::CPositionPage(CGnssReceiver* receiver)
    : CPositionPage(receiver, platform::MeasurementSystemIsUS()) {}

CPositionPage::CPositionPage(CGnssReceiver* receiver, bool imperial)
    : CPropertyPage(IDD_POSITION), receiver_(receiver), imperial_(imperial) {}

BOOL CPositionPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Loaded before the first Refresh, which hands these words to the text builders.
  words_ = status::PositionWords::FromResources();
  // The font is a member because a control keeps only the handle it is given: the font has to live
  // as long as the fields that draw with it.
  valueFont_.CreateFont(13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
  for (int id : kValueFields)
    if (CWnd* field = GetDlgItem(id)) field->SetFont(&valueFont_);
  Refresh();
  SetTimer(kRefreshTimer, kRefreshMs);
  return TRUE;
}

void CPositionPage::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    Refresh();
    return;
  }
  CPropertyPage::OnTimer(id);
}

// A field that the dialog does not have is skipped, so callers need not check for it.
void CPositionPage::SetValue(int valueId, const std::wstring& text) {
  if (CWnd* field = GetDlgItem(valueId)) field->SetWindowText(text);
}

void CPositionPage::ShowRow(int labelId, int valueId, bool shown) {
  for (int id : {labelId, valueId})
    if (CWnd* field = GetDlgItem(id)) field->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CPositionPage::ShowOld() {
  // Empties the status too, so the notice that names the port must be written after this loop.
  for (int id : kValueFields) SetValue(id, L"");
  SetValue(IDC_POS_STATUS, status::NoReceiverText(port_));
  // Shown explicitly, since the refresh before may have hidden this row and the notice with it.
  ShowRow(IDC_POS_STATUS_LABEL, IDC_POS_STATUS, true);
  ShowRow(IDC_POS_AGE_LABEL, IDC_POS_AGE, false);
  ShowRow(IDC_POS_HRMS_LABEL, IDC_POS_HRMS, false);
  ShowRow(IDC_POS_VRMS_LABEL, IDC_POS_VRMS, false);
  ShowRow(IDC_POS_BASELINE_LABEL, IDC_POS_BASELINE, false);
  if (GetDlgItem(IDC_POS_TTF_LABEL)) ShowRow(IDC_POS_TTF_LABEL, IDC_POS_TTF, false);
}

void CPositionPage::Refresh() {
  CGnssReceiver* receiver = receiver_;
  if (!receiver) return;
  PositionRecord position;
  receiver->GetPosition(&position);
  const int deviceType = receiver->GetDeviceType();
  // A receiver without a baseline leaves this as it is: the row then reads 0.
  float baseline = 0;
  receiver->GetBaselineLength(&baseline);
  // The last argument is true when the receiver lacks the board protocol capability.
  const status::PositionDisplay d =
      status::BuildPositionDisplay(position, deviceType, baseline, imperial_, words_,
                                   (receiver->Capabilities() & receiver::kCapabilityBoardProtocol) == 0);

  SetValue(IDC_POS_LATITUDE, d.latitude);
  SetValue(IDC_POS_LONGITUDE, d.longitude);
  SetValue(IDC_POS_ALTITUDE, d.altitude);
  SetValue(IDC_POS_SATELLITES, d.satellites);
  SetValue(IDC_POS_PDOP, d.pdop);

  // A text that is not set leaves the control's words as they were; whether the row is visible is
  // decided separately by the flags below.
  if (d.status) SetValue(IDC_POS_STATUS, *d.status);
  if (d.age) SetValue(IDC_POS_AGE, *d.age);
  ShowRow(IDC_POS_STATUS_LABEL, IDC_POS_STATUS, d.statusShown);
  ShowRow(IDC_POS_AGE_LABEL, IDC_POS_AGE, d.ageShown);

  // The three texts are read without a check of their own, so the builder must set all of them
  // whenever it sets precisionShown.
  if (d.precisionShown) {
    SetValue(IDC_POS_BASELINE, *d.baseline);
    SetValue(IDC_POS_HRMS, *d.hrms);
    SetValue(IDC_POS_VRMS, *d.vrms);
  }
  ShowRow(IDC_POS_HRMS_LABEL, IDC_POS_HRMS, d.precisionShown);
  ShowRow(IDC_POS_VRMS_LABEL, IDC_POS_VRMS, d.precisionShown);
  ShowRow(IDC_POS_BASELINE_LABEL, IDC_POS_BASELINE, d.precisionShown);

  // The time-to-fix row is optional in the dialog and is handled only when both label and value
  // exist. Without a time to show, the row is hidden and its old text left in place.
  if (GetDlgItem(IDC_POS_TTF_LABEL) && GetDlgItem(IDC_POS_TTF)) {
    const std::optional<std::wstring> timeToFix = status::FormatTimeToFix(receiver->GetTimeToFix(), words_);
    if (timeToFix) SetValue(IDC_POS_TTF, *timeToFix);
    ShowRow(IDC_POS_TTF_LABEL, IDC_POS_TTF, timeToFix.has_value());
  }
  // Shown within the same refresh: the page never shows old values as current.
  if (!freshness_.Live(receiver->IsReaderRunning() != 0, position)) ShowOld();
}
