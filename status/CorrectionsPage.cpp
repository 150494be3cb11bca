/*
 * Polls rather than listens: a timer started with the dialog runs Refresh, which boils the
 * receiver's position and satellites down to rover facts, asks the monitor for a view against them
 * and writes the resulting texts into the controls.
 */
#include "status/CorrectionsPage.h"

#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "status/CorrectionTexts.h"

namespace {
constexpr int kColumnStrings[] = {IDS_CORR_COLUMN_TYPE, IDS_CORR_COLUMN_COUNT, IDS_CORR_COLUMN_RATE,
                                  IDS_CORR_COLUMN_LAST};
// Together 222 pixels, which leaves 18 of the screen's width. The index pairs each width with its
// title above, so a new column needs an entry in both, a higher bound in OnInitDialog and a cell
// in Refresh.
constexpr int kColumnWidths[] = {98, 46, 42, 36};  // pixels of the 240-pixel screen
}  // namespace

CCorrectionsPage::CCorrectionsPage(CGnssReceiver* receiver, corrections::CorrectionMonitor* monitor)
    : CPropertyPage(IDD_CORRECTIONS), receiver_(receiver), monitor_(monitor) {
  AttachControl(IDC_CORR_LINK, link_);
  AttachControl(IDC_CORR_STATION, station_);
  AttachControl(IDC_CORR_AGE, age_);
  AttachControl(IDC_CORR_FRAMES, frames_);
  AttachControl(IDC_CORR_TYPES, types_);
  AttachControl(IDC_CORR_HINTS, hints_);
}

BOOL CCorrectionsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int c = 0; c < 4; ++c)
    types_.InsertColumn(c, resources::String(kColumnStrings[c]).c_str(), c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT,
                        kColumnWidths[c]);
  // Fills the page at once; the first tick comes a second later.
  Refresh();
  SetTimer(kRefreshTimer, kRefreshMs, nullptr);
  return TRUE;
}

void CCorrectionsPage::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) Refresh();
}

void CCorrectionsPage::Refresh() {
  // The sheet constructs this page even in a run without a monitor and then does not add it.
  if (!monitor_) return;
  PositionRecord position;
  SatelliteTable satellites{};
  int count = 0;
  if (receiver_) {
    // A failed read falls back to a record without a fix, so the monitor gets no rover position.
    if (!receiver_->GetPosition(&position)) position = PositionRecord{};
    count = receiver_->GetSatellites(&satellites);
  }
  const status::CorrectionsDisplay d =
      status::BuildCorrectionsDisplay(monitor_->View(status::RoverFactsOf(position, satellites, count)));
  link_.SetWindowText(d.link.c_str());
  station_.SetWindowText(d.station.c_str());
  age_.SetWindowText(d.age.c_str());
  frames_.SetWindowText(d.frames.c_str());
  hints_.SetWindowText(d.hints.c_str());
  // Rows are updated in place, so that the list keeps its scroll and selection; the
  // monitor's types only ever grow, in the order of their numbers.
  const int rows = static_cast<int>(d.rows.size());
  // A new type may land between two shown ones and push the later rows down. That works because
  // all four cells of each row are rewritten.
  if (types_.GetItemCount() > rows) types_.DeleteAllItems();
  for (int i = 0; i < rows; ++i) {
    const status::CorrectionRow& r = d.rows[size_t(i)];
    if (i >= types_.GetItemCount())
      types_.InsertItem(i, r.type.c_str());
    else
      types_.SetItemText(i, 0, r.type.c_str());
    types_.SetItemText(i, 1, r.count.c_str());
    types_.SetItemText(i, 2, r.rate.c_str());
    types_.SetItemText(i, 3, r.last.c_str());
  }
}
