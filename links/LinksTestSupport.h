#pragma once
// What the link page tests share: link sheets that record how the page used them and
// answer as the test says, a device root of the test's own for the saved lists, and the
// page's sheet run on a fake receiver.
#include <stdlib.h>

#include <functional>
#include <memory>

#include "links/DiffModeSheet.h"
#include "links/LinkSheets.h"
#include "platform/DeviceFileSystem.h"
#include "platform/TestFolder.h"
#include "toolbase/ComputerLink.h"
#include "ui/testing/SheetTesting.h"

namespace links::testing {

using ui::testing::Driver;
using ui::testing::FakeReceiver;

class TestLinkSheets : public LinkSheets {
 public:
  // UHF: the answer of the sheet (OK or Cancel).
  bool uhfConfirms = false;
  int uhfRuns = 0;
  bool uhfExternal = false;
  // Network: how many sheets were built and run, what the page showed, and what the
  // user changes before OK (no change: `networkEdit` empty). Cancel when !networkConfirms.
  bool networkConfirms = false;
  int networkBuilt = 0;
  int networkRuns = 0;
  int networkBuiltProtocol = -1;
  NetworkLinkValues networkShown;
  std::function<void(NetworkLinkValues&)> networkEdit;

  // The computer link's sheet: how often it ran, and what it does to the link (connect).
  int computerRuns = 0;
  std::function<void(toolbase::ComputerLink&)> computerEdit;
  void RunComputerLinkSheet(CGnssReceiver&, toolbase::ComputerLink& link) override {
    ++computerRuns;
    if (computerEdit) computerEdit(link);
  }

  bool RunUhfSheet(CGnssReceiver&, bool isExternalGps) override {
    ++uhfRuns;
    uhfExternal = isExternalGps;
    return uhfConfirms;
  }
  std::unique_ptr<NetworkSheet> BuildNetworkSheet(CGnssReceiver&, int networkProtocol, bool) override {
    ++networkBuilt;
    networkBuiltProtocol = networkProtocol;
    return std::make_unique<Sheet>(*this);
  }

 private:
  class Sheet : public NetworkSheet {
   public:
    explicit Sheet(TestLinkSheets& owner) : owner_(owner) {}
    bool Run(NetworkLinkValues& values) override {
      ++owner_.networkRuns;
      owner_.networkShown = values;
      if (!owner_.networkConfirms) return false;
      if (owner_.networkEdit) owner_.networkEdit(values);
      return true;
    }

   private:
    TestLinkSheets& owner_;
  };
};

// The device root and the key of protected values in a folder of the test, restored
// afterwards.
class OwnDeviceRoot {
 public:
  OwnDeviceRoot() {
    platform::SetDeviceRoot(folder_.Path());
    setenv("OMBREL_KEY_FILE", (folder_ / "key").c_str(), 1);
  }
  ~OwnDeviceRoot() {
    unsetenv("OMBREL_KEY_FILE");
    platform::SetDeviceRoot({});
  }
  OwnDeviceRoot(const OwnDeviceRoot&) = delete;
  OwnDeviceRoot& operator=(const OwnDeviceRoot&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  platform::TestFolder folder_;
};

}  // namespace links::testing
