#pragma once
// CPositionPage: the first page of the GNSS status sheet. Once a second it shows the
// receiver's current fix as text (status/PositionTexts.h): latitude, longitude,
// altitude, satellites, PDOP, solution status with the age of corrections, HRMS, VRMS,
// baseline and the time the receiver needed to reach a FIXED solution. It never sends
// anything to the receiver.
#include <string>

#include "gfx/GdiObjects.h"
#include "status/PositionTexts.h"
#include "status/ReceiverFreshness.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CPositionPage : public CPropertyPage {
 public:
  // The receiver is not owned; it outlives the page. The first decides once, from the
  // locale's measurement system, whether lengths are in feet.
  explicit CPositionPage(CGnssReceiver* receiver);
  CPositionPage(CGnssReceiver* receiver, bool imperial);

  bool Imperial() const { return imperial_; }
  // The receiver's port as the user knows it, named while the values are old.
  void SetReceiverPort(std::wstring port) { port_ = std::move(port); }
  // One refresh from the sheet's receiver (the timer's work).
  void Refresh();

  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 1000;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  void ShowRow(int labelId, int valueId, bool shown);
  void SetValue(int valueId, const std::wstring& text);
  // The link is lost, or back without a new position yet: nothing shows as current.
  void ShowOld();

  CFont valueFont_;
  CGnssReceiver* receiver_;
  bool imperial_;
  status::PositionWords words_;
  status::ReceiverFreshness freshness_;
  std::wstring port_;
};
