/*
 * Lets tests run code that needs a user interface without a message loop. ScriptedUi holds the
 * latest snapshot and the accepted events under one mutex: the test publishes snapshots, which
 * wakes threads in WaitNewer, and reads back what was posted. TwoDialogs supplies a ready snapshot
 * to publish, built from Control, and ConnectLoopback opens a client socket to a server on the
 * same machine.
 */
#pragma once
// Test peers of the server: a user interface whose snapshots the test publishes, and a
// small dialog picture to address events to.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "ui/EventCheck.h"
#include "web/UiSource.h"

namespace web::test {

class ScriptedUi : public UiSource {
 public:
  // Starts with an empty snapshot, so Latest never returns null, even before the first Publish.
  ScriptedUi() : latest_(std::make_shared<ui::Snapshot>()) {}

  // Publishes `next` as the following revision.
  void Publish(ui::Snapshot next) {
    {
      std::lock_guard lock(mutex_);
      // Overwrites whatever revision the caller set, so that revisions grow by one and WaitNewer
      // can rely on them.
      next.revision = latest_->revision + 1;
      // A new object replaces the old one; a reader still holding the former pointer keeps an
      // unchanged snapshot.
      latest_ = std::make_shared<const ui::Snapshot>(std::move(next));
    }
    changed_.notify_all();
  }
  std::vector<ui::Event> Posted() const {
    std::lock_guard lock(mutex_);
    return posted_;
  }

  std::shared_ptr<const ui::Snapshot> Latest() const override {
    std::lock_guard lock(mutex_);
    return latest_;
  }
  std::shared_ptr<const ui::Snapshot> WaitNewer(uint64_t revision, std::chrono::milliseconds timeout,
                                                const std::atomic<bool>& cancel) const override {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping and after each wake-up, so a newer snapshot returns
    // at once and a spurious wake-up does not end the wait.
    changed_.wait_for(lock, timeout, [&] { return latest_->revision > revision || cancel.load(); });
    // Also reached after a time-out or a cancel, so the caller must compare revisions to learn
    // whether anything is new.
    return latest_;
  }
  void WakeWaiters() const override {
    { std::lock_guard lock(mutex_); }
    // The caller sets `cancel` without this mutex. Taking and releasing it first means that a
    // waiter which has just seen the flag unset is already asleep, so this wake-up reaches it.
    changed_.notify_all();
  }
  ui::PostResult Post(const ui::Event& event) override {
    std::lock_guard lock(mutex_);
    ui::PostResult result;
    // Checked and stored under one lock, so no Publish can change the snapshot in between. A
    // refused event is not recorded.
    if (auto reason = ui::CheckEvent(*latest_, event)) {
      result.reason = *reason;
      return result;
    }
    posted_.push_back(event);
    result.accepted = true;
    // Counted after the push, so the first accepted event gets 1.
    result.sequence = posted_.size();
    return result;
  }
  uint64_t NowMs() const override { return nowMs; }

  // Stands still until the test changes it, which makes results that depend on time repeatable.
  uint64_t nowMs = 1000;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::shared_ptr<const ui::Snapshot> latest_;
  std::vector<ui::Event> posted_;
};

inline ui::WindowState Control(uint32_t handle, int id, ui::WindowKind kind, std::wstring text,
                               ui::Rect rect) {
  ui::WindowState w;
  w.handle = handle;
  w.id = id;
  w.kind = kind;
  w.text = std::move(text);
  w.rect = rect;
  return w;
}

// A main dialog (handle 1, with a button 3) under a second dialog on top (handle 10) that
// holds a button 11, an edit 12 and a custom window 13 with a 4 x 2 surface; image list 5
// holds two 2 x 2 pictures.
inline ui::Snapshot TwoDialogs() {
  ui::Snapshot s;
  ui::WindowState below = Control(1, 0, ui::WindowKind::Dialog, L"Main", {0, 26, 240, 268});
  below.state = ui::DialogState{};
  below.children.push_back(Control(3, 1003, ui::WindowKind::Button, L"Below", {10, 10, 60, 20}));
  ui::WindowState top = Control(10, 0, ui::WindowKind::Dialog, L"Top", {0, 26, 240, 268});
  top.state = ui::DialogState{true, false, true};
  ui::WindowState button = Control(11, 1011, ui::WindowKind::Button, L"Press", {10, 10, 60, 20});
  button.state = ui::ButtonState{};
  // Stores a copy, so the state has to be set before this line.
  top.children.push_back(button);
  ui::WindowState edit = Control(12, 1012, ui::WindowKind::Edit, L"", {10, 40, 100, 18});
  edit.state = ui::EditState{};
  top.children.push_back(edit);
  ui::WindowState custom = Control(13, 1013, ui::WindowKind::Custom, L"", {10, 70, 4, 2});
  auto pixels = std::make_shared<gfx::Bitmap>(4, 2, gfx::Rgb(255, 255, 255));
  // Two single pixels on white, at different columns and rows, show up a swapped axis or colour
  // channel.
  pixels->Set(1, 0, gfx::Rgb(200, 10, 30));
  pixels->Set(3, 1, gfx::Rgb(0, 0, 255));
  custom.surface = ui::SurfaceState{7, 4, 2, pixels};
  top.children.push_back(custom);
  // Listed from bottom to top, and copied, so both dialogs must be complete here.
  s.stack = {below, top};
  auto images = std::make_shared<std::vector<gfx::Bitmap>>();
  images->emplace_back(2, 2, gfx::Rgb(10, 20, 30));
  images->emplace_back(2, 2, gfx::Rgb(40, 50, 60));
  s.imageLists.push_back(ui::ImageListState{5, 2, 2, 3, images});
  return s;
}

// A TCP connection to 127.0.0.1:port, or -1.
inline int ConnectLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // If no socket could be created, connect fails on the -1 and the function ends here too.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace web::test
