/*
 * Maps backslash-separated device paths to host paths under one root and back, with a few folder
 * operations on top. ToHostPath splits the path, refuses parts that could climb out, then looks up
 * each name on disk without regard to case. ToHostPathInsideRoot goes on to check where symbolic
 * links lead, using Resolved on both the root and the path. The root is looked up anew on each
 * call, so a call to SetDeviceRoot counts from the next lookup on.
 */
#include "platform/DeviceFileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <mutex>

#include "platform/Text.h"
#include "platform/UserPaths.h"

namespace platform {
namespace {

// Function-local statics exist from their first use, so the root can be asked for even while other
// globals are being set up.
std::mutex& RootMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const std::wstring x = Utf8ToWide(a), y = Utf8ToWide(b);
  // This form of std::equal takes both ends and so compares lengths too: "ab" does not match
  // "abc".
  return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                    [](wchar_t p, wchar_t q) { return std::towlower(p) == std::towlower(q); });
}

// Device names ignore case: "\Windows\ombrel.dat" finds "Ombrel.dat". An exact match
// wins; without any match the name is used as given.
std::string ExistingSpelling(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  if (std::filesystem::exists(folder / name, error)) return name;
  // With the error argument a folder that does not exist gives an empty loop instead of an
  // exception, so new paths keep their given spelling.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string candidate = entry.path().filename().string();
    if (SameIgnoringCase(candidate, name)) return candidate;
  }
  return name;
}

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path

// Where a path finally leads: every symbolic link on it followed, including a dangling
// one and the parts that do not exist yet. nullopt when the links go round or too deep.
std::optional<std::filesystem::path> Resolved(const std::filesystem::path& path, int& links) {
  std::error_code error;
  // canonical follows all links at once but needs an existing target. For a dangling or circular
  // link exists() is false, and the steps below take over.
  if (std::filesystem::exists(path, error)) {
    auto real = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return real;
  }
  if (std::filesystem::is_symlink(path, error)) {
    // The count is shared by the whole recursion, so two links that name each other stop at the
    // 41st step.
    if (++links > kMaxLinks) return std::nullopt;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative target counts from the folder that holds the link, not from the working
    // directory.
    return Resolved(target.is_absolute() ? target : path.parent_path() / target, links);
  }
  // The last part does not exist, so the rest of the path is resolved first and the name put back:
  // "outlink/new" becomes the link's target plus "new".
  const std::filesystem::path parent = path.parent_path();
  // The recursion ends here: "/" is its own parent, and a single relative name has an empty one.
  if (parent == path || parent.empty()) return path.lexically_normal();
  auto resolvedParent = Resolved(parent, links);
  if (!resolvedParent) return std::nullopt;
  const std::filesystem::path name = path.filename();
  // ".." is applied after the links before it were followed, as the kernel does it; cutting the
  // text instead could name another folder.
  if (name == "..") return resolvedParent->parent_path();
  if (name.empty() || name == ".") return resolvedParent;
  return *resolvedParent / name;
}

}  // namespace

void SetDeviceRoot(const std::filesystem::path& root) {
  std::lock_guard<std::mutex> lock(RootMutex());
  RootOverride() = root;
}

std::filesystem::path DeviceRoot() {
  {
    std::lock_guard<std::mutex> lock(RootMutex());
    // The copy is made while the lock is held, so a concurrent SetDeviceRoot cannot change it
    // halfway.
    if (!RootOverride().empty()) return RootOverride();
  }
  if (const char* root = std::getenv("OMBREL_DEVICE_ROOT"); root != nullptr && *root != '\0') return root;
  return DataHome() / "ombrel" / "device";
}

std::optional<std::filesystem::path> ToHostPath(const std::wstring& devicePath) {
  // Every part must stay inside the root: no "..", no drive ("C:") or stream (":")
  // names, no NUL. "." and empty parts (doubled separators) add nothing.
  std::vector<std::string> parts;
  std::wstring part;
  // Ends the current part and stores it unless it adds nothing; false means the path must be
  // refused.
  auto take = [&]() -> bool {
    if (part == L"..") return false;
    if (!part.empty() && part != L".") parts.push_back(WideToUtf8(part));
    part.clear();
    return true;
  };
  for (wchar_t c : devicePath) {
    if (c == L'\0' || c == L':') return std::nullopt;
    if (c == L'\\' || c == L'/') {
      if (!take()) return std::nullopt;
    } else {
      part += c;
    }
  }
  // The last part has no separator after it, so it is taken here; without this a final ".." would
  // slip through.
  if (!take()) return std::nullopt;
  std::filesystem::path host = DeviceRoot();
  // Each name is looked up in the folder found so far: "\windows\ombrel.DAT" first becomes Windows
  // under the root, and only there is Ombrel.dat found.
  for (const auto& name : parts) host /= ExistingSpelling(host, name);
  return host;
}

std::optional<std::wstring> ToDevicePath(const std::filesystem::path& hostPath) {
  // Both paths are normalized as text, without touching the disk, so that a ".." inside hostPath
  // cannot hide that it leaves the root.
  const auto root = DeviceRoot().lexically_normal();
  const auto path = hostPath.lexically_normal();
  const auto relative = path.lexically_relative(root);
  // Empty means that no relative path exists, as between an absolute and a relative one; a leading
  // ".." means outside the root.
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::wstring device;
  for (const auto& part : relative) {
    if (part == "." || part.empty()) continue;
    device += L"\\" + Utf8ToWide(part.string());
  }
  // The root itself gives ".", which the loop skips, so the result is a single backslash.
  return device.empty() ? L"\\" : device;
}

std::optional<std::filesystem::path> ToHostPathInsideRoot(const std::wstring& devicePath) {
  auto host = ToHostPath(devicePath);
  if (!host) return std::nullopt;
  int links = 0;
  // The root is resolved as well, or a root that is itself a link would make its whole content
  // look foreign. Each of the two paths has its own link count.
  const auto root = Resolved(DeviceRoot(), links);
  links = 0;
  const auto resolved = Resolved(*host, links);
  if (!root || !resolved) return std::nullopt;
  const auto relative = resolved->lexically_relative(*root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  // The links were followed only for the check; the caller gets the path with them still in it.
  return host;
}

bool StorageCardPresent() {
  std::error_code error;
  return std::filesystem::is_directory(DeviceRoot() / "Storage Card", error);
}

std::optional<std::wstring> ProgramFilesFolder() {
  const auto host = ToHostPath(L"\\Program Files");
  std::error_code error;
  if (!host || !std::filesystem::is_directory(*host, error)) return std::nullopt;
  // Going back through ToDevicePath yields the folder's spelling on disk, which may differ in
  // case.
  return ToDevicePath(*host);
}

bool DeviceCreateFolder(const std::wstring& devicePath) {
  const auto host = ToHostPath(devicePath);
  if (!host) return false;
  std::error_code error;
  std::filesystem::create_directories(*host, error);
  // This test alone decides: a folder that was already there is a success, a file in the way is
  // not.
  return std::filesystem::is_directory(*host, error);
}

bool DeviceExists(const std::wstring& devicePath) {
  const auto host = ToHostPath(devicePath);
  std::error_code error;
  return host && std::filesystem::exists(*host, error);
}

std::optional<std::vector<DeviceFileEntry>> DeviceListFolder(const std::wstring& devicePath) {
  const auto host = ToHostPath(devicePath);
  std::error_code error;
  if (!host || !std::filesystem::is_directory(*host, error)) return std::nullopt;
  std::vector<DeviceFileEntry> entries;
  for (const auto& item : std::filesystem::directory_iterator(*host, error)) {
    struct stat info {};
    // stat follows links, so a link to a folder is listed as a folder.
    if (stat(item.path().c_str(), &info) != 0) continue;  // a dangling link or a file gone meanwhile
    DeviceFileEntry entry;
    const std::string name = item.path().filename().string();
    entry.name = Utf8ToWide(name);
    entry.isFolder = S_ISDIR(info.st_mode);
    entry.size = entry.isFolder ? 0 : static_cast<uint64_t>(info.st_size);
    entry.lastWrite = info.st_mtime;
    entry.hidden = !name.empty() && name.front() == '.';
    entries.push_back(std::move(entry));
  }
  if (error) return std::nullopt;
  // Directory order is arbitrary. Names sort by character code, so capitals come before small
  // letters.
  std::sort(entries.begin(), entries.end(),
            [](const DeviceFileEntry& a, const DeviceFileEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace platform
