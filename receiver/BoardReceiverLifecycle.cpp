// CBoardReceiver: construction, Open with its baud-rate search, Close, the reader
// thread, and the operations that only touch fields.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/Clock.h"
#include "platform/WaitCut.h"
#include "receiver/BoardReceiver.h"
#include "receiver/BoardReceiverOutputs.h"
#include "receiver/CommandCatalogue.h"
#include "receiver/WaitNames.h"

using receiver::CommandLine;
using receiver::ReplyFlag;

namespace {
// The rates tried by Open, in order.
constexpr std::array<uint32_t, 6> kSearchRates = {57600, 115200, 9600, 4800, 19200, 38400};
}  // namespace

CBoardReceiver::CBoardReceiver(std::unique_ptr<SerialPort> port, const receiver::CommandWaits& waits)
    : port_(port ? std::move(port) : std::make_unique<SerialPort>()),
      linePort_(*port_),
      state_(&linePort_),
      waits_(waits),
      channel_(linePort_, state_, waits_) {}

CBoardReceiver::~CBoardReceiver() {
  StopReader();
  if (port_->IsOpen()) port_->Close();
}

void CBoardReceiver::StartReader() { readerThread_ = std::make_unique<WorkerThread>(&state_); }

void CBoardReceiver::StopReader() {
  if (!readerThread_) return;
  // A reader that already ended (the port failed) must not be left a stop request: the
  // next reader on the same state would end at once.
  // Nor one that is ending by itself at a verdict of the rate judge.
  if (readerThread_->IsRunning() && !state_.LineAtWrongRate()) readerThread_->RequestStop();
  readerThread_->Wait(kWaitInfinite);
  readerThread_.reset();
}

int CBoardReceiver::Open(const wchar_t* portName) {
  Scope scope(channel_, __func__);
  if (readerThread_) return 0;  // already open: a second reader would split the line
  openedName_ = portName != nullptr ? portName : L"";
  linePort_.Open(openedName_);
  if (!linePort_.IsOpen()) return 0;
  linePort_.Purge();

  // Opened again after a lost link: the rate that worked before comes first.
  std::vector<uint32_t> rates(kSearchRates.begin(), kSearchRates.end());
  if (auto before = std::find(rates.begin(), rates.end(), lineRate_); before != rates.end())
    std::rotate(rates.begin(), before, before + 1);
  lineRate_ = 0;
  bool found = false;
  for (uint32_t rate : rates) {
    if (platform::WaitsCutHere()) break;  // the program ends or the reopen was stopped
    state_.ResetSentenceStartEvent();
    linePort_.SetBaudRate(rate);
    // What waits in the driver came at the rate before: read at this one it would be
    // garbage, and the judge would hold it against this rate.
    linePort_.Purge();
    // A board that is sending at another rate fills the line with garbage: the judge
    // ends the reader, and with it the waits below, at once. A silent line gets no
    // verdict and takes the full waits.
    state_.JudgeLineRate(true);
    // The waits of this rate are the search's, so that a front-end can tell the user
    // which rate is being tried.
    const std::string step = receiver::WaitName(receiver::kWaitRateSearch, std::to_string(rate));
    Scope stepScope(channel_, step, Scope::Step{});
    StartReader();
    platform::Sleep(waits_.rateSettleMs);
    int port = 0, baud = 0;
    QueryCurrentPort(&port, &baud);  // any answer at this rate starts a sentence
    if (channel_.WaitSentenceStart() && !state_.LineAtWrongRate()) {
      found = true;
      lineRate_ = rate;
      break;
    }
    StopReader();
  }
  state_.JudgeLineRate(false);
  if (!found) return 0;  // the port stays open; Close closes it

  int port = 0, baud = 0;
  if (!QueryCurrentPort(&port, &baud)) return 0;
  if (Query(CommandLine("$PQVRQ,NPT"), ReplyFlag::kNpt)) {
    const receiver::NptRecord npt = state_.published.npt.Get();
    savedNpt_[0] = npt.first;
    savedNpt_[1] = npt.second;
  }
  SendNpt(1, 0);
  EnableDefaultNmeaOutput(port);
  currentPort_ = port;
  return IsReaderRunning();
}

void CBoardReceiver::SendNpt(int first, int second) { Set(CommandLine("$PQVRS,NPT,%1d,%1d", first, second)); }

int CBoardReceiver::Close() {
  Scope scope(channel_, __func__);
  if (silenceOnClose_) {
    int port = 0, baud = 0;
    if (QueryCurrentPort(&port, &baud)) SetPositionOutput(false, port);
  }
  SendNpt(savedNpt_[0], savedNpt_[1]);
  StopReader();
  return channel_.ClosePort();
}

int CBoardReceiver::Reopen() {
  Scope scope(channel_, __func__);
  if (openedName_.empty()) return 0;
  const std::wstring name = openedName_;
  // With the reader gone, Close's commands fail at once; it still closes the port.
  Close();
  return Open(name.c_str());
}

int CBoardReceiver::SetOutputRate(int hz) {
  if (hz < 1) return 0;  // EnableDefaultNmeaOutput sends 1 / rate seconds
  outputRate_ = hz;
  return 1;
}

int CBoardReceiver::IsReaderRunning() { return readerThread_ && readerThread_->IsRunning() ? 1 : 0; }

int CBoardReceiver::SetDeviceType(int type) {
  deviceType_ = type;
  return 1;
}

int CBoardReceiver::SetSilenceOnClose(bool on) {
  silenceOnClose_ = on;
  return 1;
}
