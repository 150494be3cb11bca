#pragma once
// The main menu: the program's only top-level window, a grid of large icons, one per
// tool of the device type. A tap on a row or Enter in the list opens the tool of the
// list's selection mark; OK and Cancel end the menu.
#include <vector>

#include "app/MenuTools.h"
#include "app/ShellServices.h"
#include "receiver/GnssReceiver.h"
#include "toolbase/ComputerLink.h"
#include "toolbase/CorrectionLinkSettings.h"
#include "toolbase/MenuTool.h"
#include "toolbase/Recordings.h"
#include "ui/AfxWin.h"

class CMainMenuDlg : public CDialog {
 public:
  CMainMenuDlg(CGnssReceiver& receiver, const CorrectionLinkSettings& settings,
               std::vector<app::MenuToolRow> rows, toolbase::Recordings* recordings = nullptr,
               toolbase::ComputerLink* computerLink = nullptr,
               corrections::CorrectionMonitor* monitor = nullptr);

  // The settings copy as the tools left it.
  const CorrectionLinkSettings& Settings() const { return settings_; }
  // The tool of each list row, in row order.
  const std::vector<app::MenuToolRow>& Rows() const { return rows_; }
  // The receiver's port as the user knows it, for the tools to name.
  void SetReceiverPort(std::wstring port) { receiverPort_ = std::move(port); }
  // The menu ended because a tool turned the receiver off.
  bool TurnedOff() const { return turnedOff_; }

 protected:
  BOOL OnInitDialog() override;
  // Ending the program while the computer's correction link is up asks first.
  void OnOK() override;
  void OnCancel() override;

 private:
  void OpenSelectedTool();
  bool MayEndWithLinkUp();

  CGnssReceiver& receiver_;
  CorrectionLinkSettings settings_;
  std::vector<app::MenuToolRow> rows_;
  toolbase::Recordings* recordings_;
  toolbase::ComputerLink* computerLink_;
  corrections::CorrectionMonitor* monitor_;
  CListCtrl list_;
  CImageList images_;
  std::wstring receiverPort_;
  bool toolRunning_ = false;
  bool turnedOff_ = false;
};

namespace app {

// Runs the menu of the receiver's device type on `settings` modally; after it ends, closes
// the receiver with the wait cursor, and says how it ended. Only after OK or a turn-off
// does `settings` receive the menu's copy. `table` is the tool table the rows come from.
// The tools reach `monitor`, the run's correction monitor (none: nullptr). While the menu
// runs, the status line of every page (app/StatusLine.h) follows the receiver and that
// monitor's link.
MenuEnd RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings,
                    const std::vector<MenuToolRow>& table = MenuToolTable(),
                    toolbase::Recordings* recordings = nullptr,
                    toolbase::ComputerLink* computerLink = nullptr,
                    corrections::CorrectionMonitor* monitor = nullptr);

}  // namespace app
