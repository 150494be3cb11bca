#pragma once
// ReadWake: a descriptor that a blocked poll can watch beside the serial line, so that
// another thread can end a read at once (a reader asked to stop) instead of waiting out
// the read's time-out. Set leaves it readable until Drain.
namespace platform {

class ReadWake {
 public:
  ReadWake();
  ReadWake(const ReadWake&) = delete;
  ReadWake& operator=(const ReadWake&) = delete;
  ~ReadWake();

  int Descriptor() const { return fd_; }  // -1 when it could not be created
  void Set();
  void Drain();

 private:
  int fd_;
};

}  // namespace platform
