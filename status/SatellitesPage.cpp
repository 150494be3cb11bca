/*
 * Creates the sky plot as a child that fills the page and feeds it from a timer: each tick reads
 * the satellites into the page's own table, groups them and passes the groups to the plot.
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
  // Nothing is read here, so the plot stays without satellites until the first tick one second
  // later.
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
  // Without a receiver the timer keeps running but the plot is left as it is.
  if (!receiver_) return;
  count_ = receiver_->GetSatellites(&satellites_);
  skyPlot_.Update(status::BuildSkyPlotTable(satellites_, count_), true);
}
