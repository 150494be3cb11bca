#pragma once
// What the end-to-end tests of the computer's correction link share: ombrel-sim caster
// on a free loopback port, and ombrel itself started with a command line of the test's
// own, its terminal lines kept so that a test can wait for one of them.
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

// ombrel-sim caster with its reference station at 48.10,11.50 and `extra` options.
struct SimCaster {
  bool Start(const std::string& simulator, const std::string& sourceTable, std::vector<std::string> extra) {
    std::vector<std::string> args = {"caster",          "--port",     "0",
                                     "--sourcetable",   sourceTable,  "--base",
                                     "48.10,11.50,520", "--interval", "0.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!process.Start(simulator, args)) return false;
    const auto line = process.ReadLine(std::chrono::seconds(5));
    if (!line || line->rfind("127.0.0.1:", 0) != 0) return false;
    port = std::stoi(line->substr(10));
    return true;
  }
  ChildProcess process;
  int port = 0;
};

// A program whose terminal lines are all kept.
class TerminalLines {
 public:
  explicit TerminalLines(ChildProcess& process) : process_(process) {}
  // The groups of the first match of `pattern` in a line (the whole match first),
  // reading on for at most `limit`.
  std::optional<std::vector<std::string>> WaitFor(const std::regex& pattern,
                                                  std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (size_t i = 0;; ++i) {
      while (i >= lines_.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto line = process_.ReadLine(left);
        if (!line) return std::nullopt;
        lines_.push_back(std::move(*line));
      }
      std::smatch m;
      if (std::regex_search(lines_[i], m, pattern)) return std::vector<std::string>(m.begin(), m.end());
    }
  }
  // Everything read so far, for a failure's message.
  std::string Text() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  ChildProcess& process_;
  std::vector<std::string> lines_;
};

}  // namespace e2e
