#pragma once
#include <mutex>

// Guards one record. Not recursive; never held while waiting for the receiver.
class CriticalSectionLock {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

  class Guard {
   public:
    explicit Guard(CriticalSectionLock& lock) : lock_(lock) { lock_.Lock(); }
    ~Guard() { lock_.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    CriticalSectionLock& lock_;
  };

 private:
  std::mutex mutex_;
};
