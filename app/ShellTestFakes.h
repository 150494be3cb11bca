/*
 * Stands in for the handheld, the user interface and the receiver in tests of the shell. The test
 * owns the one Journal and must keep it alive longer than the fakes and the receivers they create,
 * since all of them hold it by reference. FakeSystem passes its journal on to each receiver, so
 * the receiver's lines fall in call order among those of the system and the user interface. Plain
 * queries such as GetDeviceType, DeviceIdentity and PortProblem answer from fields and leave no
 * line.
 */
#pragma once
// Test fakes of the shell's services: every call lands in one shared journal, so that a
// test can check what happened and in which order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ShellServices.h"
#include "platform/Text.h"

namespace app::testing {

using Journal = std::vector<std::string>;

inline std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

// A receiver that journals the calls start-up makes and answers with fixed results.
class JournalReceiver : public CGnssReceiver {
 public:
  JournalReceiver(Journal& journal, bool opens) : journal_(journal), opens_(opens) {}
  // Shows where the owner let go of the receiver, so a test can check that this comes after Close.
  ~JournalReceiver() override { journal_.push_back("receiver deleted"); }
  int Open(const wchar_t* port) override {
    journal_.push_back("Open " + Narrow(port));
    return opens_ ? 1 : 0;
  }
  int Close() override { return Log("Close"); }
  int EnableTimeToFixOutput() override { return Log("EnableTimeToFixOutput"); }
  int EnableA2DOutput() override { return Log("EnableA2DOutput"); }
  // The bool becomes a number in the text: the line ends in 1 or 0.
  int SetSilenceOnClose(bool on) override { return Log("SetSilenceOnClose " + std::to_string(on)); }
  int GetDeviceType() override { return type_; }
  int SetDeviceType(int type) override {
    type_ = type;
    return Log("SetDeviceType " + std::to_string(type));
  }

 private:
  // Returns 1, the same value a successful Open gives, so these calls never fail in a test.
  int Log(const std::string& call) {
    journal_.push_back(call);
    return 1;
  }
  Journal& journal_;
  bool opens_;
  // Stays -1 until SetDeviceType is called; CreateReceiver does not pass its device type on.
  int type_ = -1;
};

class FakeSystem : public SystemServices {
 public:
  explicit FakeSystem(Journal& journal) : journal_(journal) {}
  std::wstring identity;
  std::vector<std::wstring> processes;
  std::optional<std::wstring> programFiles;
  bool startSucceeds = true;
  // Copied into the receiver when it is created; a later change affects only the next one.
  bool receiverOpens = true;
  std::optional<std::string> portProblem;

  std::wstring DeviceIdentity() override { return identity; }
  std::optional<std::string> PortProblem(const std::wstring&) override { return portProblem; }
  std::vector<std::wstring> RunningProcessNames() override { return processes; }
  std::optional<std::wstring> ProgramFilesFolder() override { return programFiles; }
  bool StartProgram(const std::wstring& path, const std::vector<std::wstring>& arguments) override {
    // Arguments are joined by single spaces without quotes, so one that contains a space reads
    // like two.
    std::string line = "start " + Narrow(path);
    for (const auto& argument : arguments) line += " " + Narrow(argument);
    journal_.push_back(line);
    return startSucceeds;
  }
  void Pause(std::string_view waitName, uint32_t ms) override {
    // Only notes the wait and returns at once, which keeps the tests fast.
    journal_.push_back("sleep " + std::to_string(ms) + " (" + std::string(waitName) + ")");
  }
  std::unique_ptr<CGnssReceiver> CreateReceiver(int deviceType) override {
    // Only type 2 is journalled as a board; every other value gives "create basic receiver". The
    // object returned is the same kind either way.
    journal_.push_back(std::string(deviceType == 2 ? "create board" : "create basic") + " receiver");
    return std::make_unique<JournalReceiver>(journal_, receiverOpens);
  }

 private:
  Journal& journal_;
};

class FakeUi : public ShellUserInterface {
 public:
  explicit FakeUi(Journal& journal) : journal_(journal) {}
  bool libraryLoads = false;
  // What the user does in the menu: edits the copy and says whether the menu ended with OK.
  std::function<bool(CGnssReceiver&, CorrectionLinkSettings&)> menu = [](CGnssReceiver& receiver,
                                                                         CorrectionLinkSettings&) {
    // The real menu closes the receiver when it ends. A test that sets its own menu must call
    // Close itself if it expects that line.
    receiver.Close();
    return true;
  };
  // The settings as the menu got them, copied before `menu` edits its argument.
  CorrectionLinkSettings menuReceived;
  bool menuTurnsOff = false;  // an OK of `menu` came from Turn off GNSS

  void BeginWaitCursor() override { journal_.push_back("wait cursor on"); }
  void EndWaitCursor() override { journal_.push_back("wait cursor off"); }
  bool LoadResourceLibrary() override {
    journal_.push_back("load library");
    return libraryLoads;
  }
  void FreeResourceLibrary() override { journal_.push_back("free library"); }
  void ShowMessage(int id) override { journal_.push_back("message " + std::to_string(id)); }
  MenuEnd RunMainMenu(CGnssReceiver& receiver, CorrectionLinkSettings& settings) override {
    journal_.push_back("main menu");
    menuReceived = settings;
    // A false from `menu` wins over menuTurnsOff, which counts only for a menu that ended with OK.
    if (!menu(receiver, settings)) return MenuEnd::Cancelled;
    return menuTurnsOff ? MenuEnd::TurnedOff : MenuEnd::Ok;
  }

 private:
  Journal& journal_;
};

}  // namespace app::testing
