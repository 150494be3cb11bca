#pragma once
// ombrel started for a test and driven through the HTTP API its browser page uses: the
// page's URL and token read from its terminal, its states polled for news, its events
// posted. Every terminal line is kept, so that a test can look for one.
#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

class OmbrelPage {
 public:
  explicit OmbrelPage(std::string program) : program_(std::move(program)) {}
  OmbrelPage(const OmbrelPage&) = delete;
  OmbrelPage& operator=(const OmbrelPage&) = delete;
  ~OmbrelPage() {
    if (!exited) process.Stop();
  }

  // With errFile, its standard error goes to that file (through a shell that only
  // redirects it; the arguments reach ombrel as they are).
  bool Start(std::vector<std::string> args, const std::string& errFile = "") {
    args.insert(args.end(), {"--listen", "127.0.0.1:0"});
    if (!errFile.empty()) {
      setenv("OMBREL_E2E_ERR", errFile.c_str(), 1);
      args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" 2>\"$OMBREL_E2E_ERR\"", program_});
    }
    if (!process.Start(errFile.empty() ? program_ : "/bin/sh", args)) return false;
    const std::regex urlLine(R"(user interface at (http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+)))");
    while (auto line = process.ReadLine(std::chrono::seconds(30))) {
      lines.push_back(*line);
      std::smatch m;
      if (std::regex_search(*line, m, urlLine)) {
        url = m[1];
        token = m[3];
        client = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(m[2]));
        client->set_read_timeout(10, 0);
        return true;
      }
    }
    return false;
  }

  // The first terminal line that holds `text`, reading on for at most `limit`.
  std::optional<std::string> LineWith(const std::string& text,
                                      std::chrono::seconds limit = std::chrono::seconds(15)) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return line;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      auto line = process.ReadLine(std::chrono::seconds(1));
      if (!line) continue;
      lines.push_back(*line);
      if (line->find(text) != std::string::npos) return line;
    }
    return std::nullopt;
  }

  // The first state for which accept holds, polling for news. With `page` the polls are
  // named as a browser page names them, so that the program tells this page its end.
  std::optional<nlohmann::json> WaitFor(const std::function<bool(const nlohmann::json&)>& accept,
                                        std::chrono::seconds limit = std::chrono::seconds(20),
                                        const std::string& page = "") {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    uint64_t since = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      auto result = client->Get("/api/state?token=" + token + "&since=" + std::to_string(since) +
                                "&timeout=1000" + (page.empty() ? "" : "&page=" + page));
      if (!result || result->status != 200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      nlohmann::json state = nlohmann::json::parse(result->body);
      if (accept(state)) return state;
      since = state["revision"].get<uint64_t>();
    }
    return std::nullopt;
  }

  bool Post(const nlohmann::json& event) {
    auto result = client->Post("/api/event?token=" + token, event.dump(), "application/json");
    return result && result->status == 200;
  }

  // Waits for the program to end; its exit status, or -1 after the time-out.
  int WaitForExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      const pid_t done = waitpid(process.Pid(), &status, WNOHANG);
      if (done == process.Pid()) {
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  ChildProcess process;
  std::vector<std::string> lines;
  std::string url, token;
  std::unique_ptr<httplib::Client> client;
  bool exited = false;

 private:
  std::string program_;
};

// The window of a state with this control id, or nullptr.
inline const nlohmann::json* FindById(const nlohmann::json& window, int id) {
  if (window.value("id", 0) == id) return &window;
  for (const nlohmann::json& child : window["children"])
    if (const nlohmann::json* found = FindById(child, id)) return found;
  return nullptr;
}

}  // namespace e2e
