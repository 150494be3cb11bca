/*
 * Appends raw line bytes to a file named after the UTC time. The file_ pointer doubles as the
 * on/off flag: Start sets it last, and Append first tests it without the lock, so reads cost no
 * locking while nothing is recorded. Writing and closing happen under mutex_, so Stop cannot close
 * the file in the middle of a write.
 */
#include "nmea/LineRecorder.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/DeviceFileSystem.h"

namespace nmea {

bool LineRecorder::Start(bool storageCard) {
  Stop();
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  wchar_t name[64];
  std::swprintf(name, 64, L"line-%04d%02d%02d-%02d%02d%02d.nmea", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  const std::wstring folder = storageCard ? L"\\Storage Card\\GNSS Line" : L"\\My Documents\\GNSS Line";
  const auto hostFolder = platform::ToHostPath(folder);
  const auto hostFile = platform::ToHostPath(folder + L"\\" + name);
  if (!hostFolder || !hostFile) return false;
  std::error_code ignored;
  // A failure here shows up as fopen failing below.
  std::filesystem::create_directories(*hostFolder, ignored);
  // Append mode: a second start within the same second continues the same file.
  std::FILE* file = std::fopen(hostFile->c_str(), "ab");
  if (file == nullptr) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  devicePath_ = folder + L"\\" + name;
  bytes_.store(0, std::memory_order_relaxed);
  file_.store(file, std::memory_order_release);
  return true;
}

void LineRecorder::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::FILE* file = file_.exchange(nullptr, std::memory_order_acq_rel)) std::fclose(file);
}

std::wstring LineRecorder::DevicePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return devicePath_;
}

void LineRecorder::Append(std::string_view bytes) {
  if (file_.load(std::memory_order_acquire) == nullptr || bytes.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Stop may have closed the file between the test above and the lock.
  std::FILE* file = file_.load(std::memory_order_relaxed);
  if (file == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    // A full or vanished medium: stop rather than keep failing on every read.
    std::fclose(file);
    // Cleared here directly, since Stop would lock mutex_ a second time.
    file_.store(nullptr, std::memory_order_release);
    return;
  }
  bytes_.fetch_add(bytes.size(), std::memory_order_relaxed);
}

}  // namespace nmea
