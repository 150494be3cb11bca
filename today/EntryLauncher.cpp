/*
 * Starts an entry by choosing one of four ways from what its path turns out to be: folder,
 * .desktop file, executable or other file. LaunchEntryOnDesktop maps the text to a host path,
 * rules out missing files and bad quoting, then hands over to one helper. Folders and programs go
 * through Spawn with an argument list, the other two through GIO. Each failure writes one line
 * through Report and returns false.
 */
#include "today/EntryLauncher.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "today/EntryPaths.h"
#include "today/LauncherConfigStore.h"

namespace today {
namespace {

namespace fs = std::filesystem;

void Report(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "%s: cannot start %s: %s\n", program_invocation_short_name, what.c_str(), why.c_str());
  std::fflush(stderr);
}

// The started program runs on its own; a thread waits for its end so that it leaves no
// zombie behind.
bool Spawn(const std::string& program, const std::vector<std::string>& args) {
  auto process = platform::Process::Start(program, args);
  if (!process) return false;
  // The thread gets the pid by value, because the process object is gone once this function
  // returns.
  const pid_t pid = process->Pid();
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// The setting is read at each call, so a change applies to the next folder opened. A missing,
// empty or non-string value gives the default.
std::string FileExplorer() {
  auto value = platform::RegQueryValue(platform::Hive::CurrentUser, kRegistryRoot, kFileExplorerValue);
  if (value && value->type == platform::RegistryValue::Type::String && !value->text.empty())
    return platform::WideToUtf8(value->text);
  return kDefaultFileExplorer;
}

bool OpenFolder(const fs::path& folder) {
  std::vector<std::string> command;
  const std::string explorer = FileExplorer();
  // A setting of blanks only splits without error into no words, hence the second test.
  if (!SplitArguments(explorer, command) || command.empty()) {
    Report(folder.string(), "the file explorer setting \"" + explorer + "\" is not a command line");
    return false;
  }
  // Only the setting is split, so a folder name with spaces stays one argument. With "tool
  // --explore" and "/a b", the program is "tool" and its arguments are "--explore" and "/a b".
  const std::string program = command.front();
  command.erase(command.begin());
  command.push_back(folder.string());
  if (Spawn(program, command)) return true;
  Report(folder.string(), "the file explorer \"" + program + "\" cannot be started");
  return false;
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards.
std::string ErrorText(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

bool StartDesktopFile(const fs::path& file, const std::vector<std::string>& args) {
  GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(file.c_str());
  if (!app) {
    Report(file.string(), "not a valid .desktop file");
    return false;
  }
  GList* files = nullptr;
  // Walking backwards while prepending keeps the arguments in their original order without
  // searching for the list's end each time.
  for (auto it = args.rbegin(); it != args.rend(); ++it)
    files = g_list_prepend(files, g_file_new_for_commandline_arg(it->c_str()));
  GError* error = nullptr;
  const bool started = g_app_info_launch(G_APP_INFO(app), files, nullptr, &error);
  // The launch does not take over the list, so both the list and its files are released here,
  // whether or not it succeeded.
  g_list_free_full(files, g_object_unref);
  g_object_unref(app);
  if (!started) Report(file.string(), ErrorText(error));
  return started;
}

// The regular-file test matters because folders usually carry the execute bit too.
bool IsExecutableFile(const fs::path& file) {
  struct stat info;
  return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

bool OpenInDefaultApplication(const fs::path& file) {
  GFile* gfile = g_file_new_for_path(file.c_str());
  gchar* uri = g_file_get_uri(gfile);
  g_object_unref(gfile);
  GError* error = nullptr;
  const bool started = g_app_info_launch_default_for_uri(uri, nullptr, &error);
  g_free(uri);
  if (!started) Report(file.string(), ErrorText(error));
  return started;
}

}  // namespace

bool SplitArguments(const std::string& text, std::vector<std::string>& arguments) {
  arguments.clear();
  // g_shell_parse_argv reports text without any words as an error, but an entry without arguments
  // is valid, so blank text returns early with an empty list.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
  gint count = 0;
  gchar** argv = nullptr;
  if (!g_shell_parse_argv(text.c_str(), &count, &argv, nullptr)) return false;
  for (gint i = 0; i < count; ++i) arguments.emplace_back(argv[i]);
  g_strfreev(argv);
  return true;
}

bool LaunchEntryOnDesktop(const std::wstring& file, const std::wstring& arguments) {
  const std::string shown = platform::WideToUtf8(file);
  auto path = EntryHostPath(file);
  if (!path) {
    Report("\"" + shown + "\"", "not a path on this machine");
    return false;
  }
  std::error_code error;
  // Folders are handled before the arguments are looked at, so theirs are ignored, even with
  // unbalanced quotes.
  if (file == L"\\" || fs::is_directory(*path, error)) return OpenFolder(*path);
  if (!fs::exists(*path, error)) {
    Report(path->string(), "no such file");
    return false;
  }
  std::vector<std::string> args;
  if (!SplitArguments(platform::WideToUtf8(arguments), args)) {
    Report(path->string(), "its command line has unbalanced quotes");
    return false;
  }
  // This must come before the executable test: a .desktop file may have its execute bit set and
  // would otherwise be run as a program.
  if (path->extension() == ".desktop") return StartDesktopFile(*path, args);
  if (IsExecutableFile(*path)) {
    if (Spawn(path->string(), args)) return true;
    Report(path->string(), "the program cannot be run");
    return false;
  }
  return OpenInDefaultApplication(*path);
}

}  // namespace today
