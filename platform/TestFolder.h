/*
 * Gives each test a private folder on disk and a way to count atomic replaces in a folder. The
 * folder path is built from the suite, the test name and the process id, and is cleared both
 * before and after use. ReplaceWatch must exist before the replaces it is to count, since inotify
 * reports only what happens after the watch is added.
 */
#pragma once
// For tests: a fresh empty folder under the test temporary directory, removed again
// at the end of the test.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {

class TestFolder {
 public:
  TestFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(testing::TempDir()) /
            ("ombrel-" + std::string(info ? info->test_suite_name() : "x") + "-" +
             std::string(info ? info->name() : "y") + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file when
    // Write returns.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

// Counts the files renamed into a folder under a given name (each atomic replace is one).
class ReplaceWatch {
 public:
  explicit ReplaceWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Only moves into the folder are reported; creating or writing a file there directly does not
    // count.
    EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0);
  }
  ~ReplaceWatch() { close(fd_); }
  // Returns a running total, not the number since the last call. Each call empties the queue and
  // drops events for other names, so one watch should serve one name.
  int ReplacesOf(const std::string& name) {
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block, so read fails once the queue is empty and the loop ends.
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;
           p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        if (reinterpret_cast<inotify_event*>(p)->len > 0 && name == reinterpret_cast<inotify_event*>(p)->name)
          ++count_;
    return count_;
  }

 private:
  int fd_;
  int count_ = 0;
};

}  // namespace platform
