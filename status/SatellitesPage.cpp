/*
 * Shows the satellites in view on a sky plot that a timer refreshes. OnInitDialog creates the plot
 * and a hidden notice and starts the timer; each tick runs Refresh, which reads the receiver,
 * groups the satellites and updates the plot. Without a receiver, Refresh does nothing.
 */
#include "status/SatellitesPage.h"

#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"
#include "status/SatelliteGroups.h"

CSatellitesPage::CSatellitesPage(CGnssReceiver* receiver)
    : CPropertyPage(IDD_SATELLITES), receiver_(receiver) {}

BOOL CSatellitesPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  skyPlot_.Create(L"", WS_CHILD | WS_VISIBLE, client, this, IDC_STATUS_CHART);
  skyPlot_.SetGroupFlags(status::kSkyPlotShowGps | status::kSkyPlotShowGlonassSbas);
  skyPlot_.SetFontSize(80);
  skyPlot_.SetSpokeStep(45);
  skyPlot_.SetRingStep(15);
  skyPlot_.SetSymbolBitmaps(142, 139, 143, 140, 141, 138);
  skyPlot_.SetLabelFormat(L"%d");
  skyPlot_.MoveWindow(client);
  // Created without WS_VISIBLE, so it stays hidden until a refresh finds the values old.
  noReceiver_.Create(L"", WS_CHILD, CRect(client.left, client.top, client.right, client.top + 12), this,
                     IDC_STATUS_NO_RECEIVER);
  SetTimer(kRefreshTimer, kRefreshMs);
  return TRUE;
}

void CSatellitesPage::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    Refresh();
    return;
  }
  CPropertyPage::OnTimer(id);
}

void CSatellitesPage::Refresh() {
  if (!receiver_) return;
  // While the values are old the plot is empty and says why.
  const bool live = freshness_.Live(*receiver_);
  // With a count of 0 the records left in satellites_ from an earlier tick are ignored, and the
  // plot gets an empty table.
  count_ = live ? receiver_->GetSatellites(&satellites_) : 0;
  skyPlot_.Update(status::BuildSkyPlotTable(satellites_, count_), true);
  if (!live) noReceiver_.SetWindowText(status::NoReceiverText(port_).c_str());
  noReceiver_.ShowWindow(live ? SW_HIDE : SW_SHOW);
}
