#pragma once
// The application's settings in the per-user settings store: company "Veltaro",
// application "GNSS Ombrel", section "Settings". NtripPassword is kept protected (a
// binary value sealed with the per-user key); a clear text value from an older version
// is still read, and the next Save writes it protected.
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "toolbase/CorrectionLinkSettings.h"
#include "toolbase/SettingsKeys.h"

namespace app {

class SettingsStore {
 public:
  SettingsStore();

  // Missing or unreadable values give the defaults; what went wrong is in Problems().
  CorrectionLinkSettings Load();
  // Writes every value written at exit (not IsExternalGps). False when a value could not
  // be written; Problems() says which. A password that could not be unsealed at Load is
  // left as it is stored unless a new one was set, so a missing key file loses nothing.
  bool Save(const CorrectionLinkSettings& settings);

  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  void Note(const std::string& problem) { problems_.push_back(problem); }
  std::wstring LoadPassword();

  platform::Profile profile_;
  bool storedPasswordUnreadable_ = false;
  std::vector<std::string> problems_;
};

}  // namespace app
