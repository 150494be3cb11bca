/*
 * A timer drives the page: a refresh asks whether the receiver's values are live, reads the
 * satellites or takes a count of zero, groups them, and copies the lists and counts into the chart
 * before redrawing it. The chart and the notice above it are created before the timer starts,
 * because a tick uses both.
 */
#include "status/SignalPage.h"

#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"
#include "status/SatelliteGroups.h"

CSignalPage::CSignalPage(CGnssReceiver* receiver) : CPropertyPage(IDD_SIGNAL), receiver_(receiver) {}

BOOL CSignalPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  signalBars_.Create(L"", WS_CHILD | WS_VISIBLE, client, this, IDC_STATUS_CHART);
  signalBars_.SetGroupFlags(status::kSignalShowGpsSbas | status::kSignalShowGlonass |
                            status::kSignalShowFurtherSystems);
  signalBars_.MoveWindow(client);
  noReceiver_.Create(L"", WS_CHILD, CRect(client.left, client.top, client.right, client.top + 12), this,
                     IDC_STATUS_NO_RECEIVER);
  // The bars stay empty until the first tick, 1000 ms later, unless Refresh is called sooner.
  SetTimer(kRefreshTimer, kRefreshMs);
  return TRUE;
}

void CSignalPage::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    Refresh();
    return;
  }
  CPropertyPage::OnTimer(id);
}

void CSignalPage::Refresh() {
  if (!receiver_) return;
  // While the values are old the bars are empty and the page says why.
  const bool live = freshness_.Live(*receiver_);
  // Stale values zero the count but leave the old rows in satellites_, so the count must go along
  // with the table.
  count_ = live ? receiver_->GetSatellites(&satellites_) : 0;
  if (!live) noReceiver_.SetWindowText(status::NoReceiverText(port_).c_str());
  noReceiver_.ShowWindow(live ? SW_HIDE : SW_SHOW);
  const status::SignalBarInput in = status::BuildSignalBarInput(satellites_, count_);
  status::SignalBarChart& chart = signalBars_.Chart();
  chart.listA = in.listA;
  chart.listB = in.listB;
  chart.gpsWithSignal = in.gpsWithSignal;
  chart.sbasWithSignal = in.sbasWithSignal;
  chart.glonassWithSignal = in.glonassWithSignal;
  chart.furtherLists = in.furtherLists;
  chart.furtherWithSignal = in.furtherWithSignal;
  signalBars_.Redraw();
}
