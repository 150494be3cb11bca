#include "web/OpenInBrowser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/MarkupText.h"
#include "platform/Process.h"
#include "platform/SettingsFiles.h"
#include "platform/UserPaths.h"

namespace web {

std::string LaunchPageFor(const std::string& url) {
  const std::string href = platform::EscapeMarkup(url);
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"refresh\" content=\"0;url=" +
         href +
         "\">\n"
         "<title>Ombrel</title></head>\n<body><p><a href=\"" +
         href + "\">Open Ombrel</a></p></body></html>\n";
}

// The folder is the user's runtime folder, or without one a folder of this user's own
// under /tmp, so that nobody else can put a file or a link in the page's place.
std::filesystem::path LaunchPagePath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path folder = runtime && *runtime == '/'
                                           ? std::filesystem::path(runtime)
                                           : platform::RuntimeHome() / ("ombrel-" + std::to_string(getuid()));
  return folder / (name + "-open.html");
}

bool OpenInBrowser(const std::string& url, const std::string& name, std::string& error) {
  const std::filesystem::path page = LaunchPagePath(name);
  struct stat folder {};
  if (!platform::MakePrivateFolders(page.parent_path()) || lstat(page.parent_path().c_str(), &folder) != 0 ||
      !S_ISDIR(folder.st_mode) || folder.st_uid != getuid() || (folder.st_mode & 077) != 0) {
    error = "cannot use the folder " + page.parent_path().string() + " (it must be this user's, mode 0700)";
    return false;
  }
  // The file must not be readable by others, whatever an earlier one had.
  std::error_code ignored;
  std::filesystem::remove(page, ignored);
  std::string writeError;
  if (!platform::ReplaceFileAtomically(page, LaunchPageFor(url), 0600, &writeError)) {
    error = "cannot write " + page.string() + ": " + writeError;
    return false;
  }
  const char* custom = std::getenv("OMBREL_BROWSER_OPENER");
  const std::string opener = custom && *custom ? custom : "xdg-open";
  auto process = platform::Process::Start(opener, {page.string()});
  if (!process) {
    error = "cannot start " + opener + " (install xdg-utils, or open the URL by hand)";
    return false;
  }
  // Reaped in the background: the opener may run as long as the browser it started.
  std::thread([process = std::move(*process)]() mutable { process.Wait(kWaitInfinite); }).detach();
  return true;
}

}  // namespace web
