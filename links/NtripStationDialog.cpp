/*
 * Lists a caster's stations with their distances and hands the caller the chosen one's mount
 * point, identifier and NMEA value. The constructor used decides between three columns and the
 * seven of the computer's link. OnInitDialog builds rows_ in the order of stations_ and sorts only
 * the list on screen, so a selection is traced back by its station text, not by its row number.
 * The details button opens a second dialog on the same record, with its distance and unit.
 */
#include "links/NtripStationDialog.h"

#include "platform/Process.h"
#include "platform/Text.h"
#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

std::wstring ColumnSpecification(std::initializer_list<std::pair<int, int>> columns) {
  std::wstring specification;
  // Columns titled A and B with widths 80 and 60 give "A, 80; B, 60"; the separator goes in front
  // of each column but the first, so none trails.
  for (const auto& [titleId, width] : columns) {
    if (!specification.empty()) specification += L"; ";
    specification += resources::String(titleId) + L", " + std::to_wstring(width);
  }
  return specification;
}

}  // namespace

CNtripStationDialog::CNtripStationDialog(CGnssReceiver* receiver, const StationList& stations, CWnd* parent)
    : CDialog(IDD_NTRIP_STATIONS, parent), receiver_(receiver), stations_(stations) {
  AttachControl(IDC_STATIONS_LIST, list_);
  BindClicked(IDC_STATIONS_DETAILS, [this] { OnDetails(); });
  // Enter on a row, or a double tap, chooses it as OK does.
  BindNotify(IDC_STATIONS_LIST, LVN_ITEMACTIVATE, [this](NMHDR*, LRESULT*) { OnOK(); });
}

CNtripStationDialog::CNtripStationDialog(CGnssReceiver* receiver, const StationList& stations, CWnd* parent,
                                         ComputerLinkView view)
    : CNtripStationDialog(receiver, stations, parent) {
  // This must be set before the dialog is shown, since OnInitDialog picks the columns, cells,
  // caption and sort order by it. The delegated constructor has already bound the details button
  // and row activation.
  computerLink_ = std::move(view);
  BindNotify(IDC_STATIONS_LIST, NM_DBLCLK, [this](NMHDR*, LRESULT*) { OnOK(); });
  // The list reports taps one by one: a second tap on the same row soon after the first
  // is a double tap.
  BindNotify(IDC_STATIONS_LIST, NM_CLICK, [this](NMHDR*, LRESULT*) {
    const int row = list_.NextSelected(-1);
    const auto now = std::chrono::steady_clock::now();
    // With no row selected both taps read -1, which must not count as the same row. A tap on
    // another row, or one that comes too late, becomes the first tap of a new pair.
    if (row >= 0 && row == lastTapRow_ && now - lastTap_ <= kDoubleTap) {
      OnOK();
      return;
    }
    lastTapRow_ = row;
    lastTap_ = now;
  });
  BindNotify(IDC_STATIONS_LIST, NM_RETURN, [this](NMHDR*, LRESULT*) { OnOK(); });
}

BOOL CNtripStationDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  list_.AttachHeader();
  list_.SetRowHeight(kRowHeight);
  list_.SetGridLines(true);
  CRect client;
  GetClientRect(&client);
  list_.MoveWindow(0, 0, client.Width(), client.Height() - kButtonStrip);
  if (CWnd* details = GetDlgItem(IDC_STATIONS_DETAILS))
    details->MoveWindow(client.Width() - kButtonMargin - kButtonWidth,
                        client.Height() - kButtonMargin - kButtonHeight, kButtonWidth, kButtonHeight);
  // Titles come from the string table, so they are joined into the list's column text.
  if (computerLink_) {
    list_.SetColumns(ColumnSpecification({{IDS_COLUMN_STATION, 80},
                                          {IDS_COLUMN_NAME, 80},
                                          {IDS_COLUMN_DISTANCE, 60},
                                          {IDS_COLUMN_FORMAT, 70},
                                          {IDS_COLUMN_SYSTEMS, 70},
                                          {IDS_COLUMN_LOGIN, 40},
                                          {IDS_COLUMN_NMEA, 40}}));
    if (!computerLink_->caption.empty()) SetWindowText(computerLink_->caption);
  } else {
    list_.SetColumns(
        ColumnSpecification({{IDS_COLUMN_STATION, 80}, {IDS_COLUMN_NAME, 80}, {IDS_COLUMN_DISTANCE, 60}}));
  }

  std::optional<links::GeoFix> reference;
  PositionRecord position;
  if (receiver_ != nullptr && receiver_->GetPosition(&position) && position.fixMode != 0)
    reference = links::GeoFix{position.latitude, position.longitude};
  unit_ = links::DistanceUnitFor(platform::MeasurementSystemIsUS());
  rows_ = links::BuildStationRows(stations_, reference, unit_);
  // rows_[i] describes stations_.Get(i), and SelectedStation depends on that, so rows_ must keep
  // this order; sorting is left to the list.
  for (size_t i = 0; i < rows_.size(); ++i) {
    const links::StationRow& row = rows_[i];
    if (!computerLink_) {
      list_.AddRow(row.station, {row.name, row.distanceText});
      continue;
    }
    const StationRecord& s = *stations_.Get(static_cast<int>(i));
    // Authentication N is none; B (basic) and D (digest) need a login.
    const bool login = !s.authentication.empty() && s.authentication != "N";
    list_.AddRow(row.station,
                 {row.name, row.distanceText, platform::Utf8ToWide(s.format),
                  platform::Utf8ToWide(s.navSystem), login ? L"Yes" : L"No", s.nmea ? L"Yes" : L"No"});
  }
  // Columns count from 0, so 2 is the distance and 0 the station. The selection comes after the
  // sort so that it falls on the row shown on top.
  if (!rows_.empty()) {
    // The computer's link lists the nearest first when the position is known.
    list_.Sort(computerLink_ && reference ? 2 : 0, true);
    list_.Select(0, false);
  }
  // The list takes the focus, on its selected and focused first row, so that the arrow
  // keys and Enter work at once.
  list_.SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // to its default control.
  return FALSE;
}

const StationRecord* CNtripStationDialog::SelectedStation(double* distance) const {
  const int row = list_.NextSelected(-1);
  if (row < 0) return nullptr;
  // After sorting, the top row may be record 5 of stations_, so the row number does not identify
  // the record; the text in column 0 does the lookup.
  const std::wstring shown = list_.GetItemText(row, 0);
  const StationRecord* station = links::FindStationOfRow(stations_, shown);
  if (station != nullptr && distance != nullptr) {
    *distance = 0;
    // The record is matched by address, and its index then picks the distance from rows_. When no
    // station is found, the caller's variable is left as it was.
    for (int i = 0; i < stations_.Count(); ++i)
      if (stations_.Get(i) == station) *distance = rows_[static_cast<size_t>(i)].distance;
  }
  return station;
}

void CNtripStationDialog::OnOK() {
  // The results are cleared first, so that OK without a selection returns an empty mount point,
  // which the NTRIP page takes as no choice.
  mountPoint_.clear();
  identifier_.clear();
  nmea_ = 0;
  if (const StationRecord* station = SelectedStation(nullptr)) {
    mountPoint_ = platform::Utf8ToWide(station->mountPoint);
    identifier_ = platform::Utf8ToWide(station->identifier);
    nmea_ = station->nmea;
  }
  CDialog::OnOK();
}

void CNtripStationDialog::OnDetails() {
  double distance = 0;
  const StationRecord* station = SelectedStation(&distance);
  if (station == nullptr) return;
  CNtripStationDetailDialog details(*station, distance, unit_, this);
  details.DoModal();
}

CNtripStationDetailDialog::CNtripStationDetailDialog(const StationRecord& station, double distance,
                                                     const links::DistanceUnit& unit, CWnd* parent)
    : CDialog(IDD_NTRIP_STATION_DETAILS, parent), station_(station), distance_(distance), unit_(unit) {
  // station_ is the dialog's own copy, so the distance set here does not reach the list's record.
  station_.distance = distance;
  AttachControl(IDC_DETAILS_LIST, list_);
}

BOOL CNtripStationDetailDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  list_.AttachHeader();
  list_.SetRowHeight(CNtripStationDialog::kRowHeight);
  list_.SetGridLines(true);
  CRect client;
  GetClientRect(&client);
  list_.MoveWindow(0, 0, client.Width(), client.Height());
  list_.SetColumns(ColumnSpecification({{IDS_COLUMN_NAME, 90}, {IDS_COLUMN_VALUE, 90}}));
  // With sorting off, the rows stay in the order StationDetailRows gives them.
  list_.EnableSorting(false);
  for (const auto& [name, value] : links::StationDetailRows(station_, distance_, unit_))
    list_.AddRow(name, {value});
  return TRUE;
}
