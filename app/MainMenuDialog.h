#pragma once
// The main menu: the program's only top-level window, a grid of large icons, one per
// tool of the device type. A tap on a row or Enter in the list opens the tool of the
// list's selection mark; OK and Cancel end the menu.
#include <vector>

#include "toolbase/CorrectionLinkSettings.h"
#include "app/MenuTools.h"
#include "receiver/GnssReceiver.h"
#include "ui/AfxWin.h"

class CMainMenuDlg : public CDialog {
 public:
  CMainMenuDlg(CGnssReceiver& receiver, const CorrectionLinkSettings& settings,
               std::vector<app::MenuToolRow> rows);

  // The settings copy as the tools left it.
  const CorrectionLinkSettings& Settings() const { return settings_; }
  // The tool of each list row, in row order.
  const std::vector<app::MenuToolRow>& Rows() const { return rows_; }

 protected:
  BOOL OnInitDialog() override;

 private:
  void OpenSelectedTool();

  CGnssReceiver& receiver_;
  CorrectionLinkSettings settings_;
  std::vector<app::MenuToolRow> rows_;
  CListCtrl list_;
  CImageList images_;
  bool toolRunning_ = false;
};

namespace app {

// Runs the menu of the receiver's device type on `settings` modally; after it ends, closes
// the receiver with the wait cursor. True when it ended with OK (or a turn-off); only
// then does `settings` receive the menu's copy. `table` is the tool table the rows come from.
bool RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings,
                 const std::vector<MenuToolRow>& table = MenuToolTable());

}  // namespace app
