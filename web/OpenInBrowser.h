#pragma once
// Opens a program's page in the user's default browser (xdg-open, which follows the
// desktop's choice and $BROWSER). The page's URL carries the session token, and command
// lines can be read by every user of the machine (/proc/PID/cmdline), so the URL never
// goes on one: the opener gets a private file (mode 0600, in the runtime folder) that
// sends the browser on to the URL.
#include <filesystem>
#include <string>

namespace web {

// The launch page that forwards to url: a small HTML file with the URL escaped.
std::string LaunchPageFor(const std::string& url);

// Writes the launch page for url as `name`.html in the runtime folder and starts the
// opener on it without waiting for it (a browser may stay in the foreground of the
// opener). The opener is $OMBREL_BROWSER_OPENER when set, else xdg-open. False with the
// reason when the file cannot be written or the opener cannot be started.
bool OpenInBrowser(const std::string& url, const std::string& name, std::string& error);

// Where OpenInBrowser writes the launch page of `name`.
std::filesystem::path LaunchPagePath(const std::string& name);

}  // namespace web
