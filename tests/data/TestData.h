#pragma once
// The captures and tables that tests and benchmarks read live in tests/data (README.md
// there says where each comes from). A missing or unreadable file stops the program at
// once with its path: a test or benchmark fed an empty stream instead would pass
// vacuously or spin until ctest's time-out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testdata {

[[noreturn]] inline void Missing(const std::string& path, const char* why) {
  std::fprintf(stderr,
               "test data %s: %s\n"
               "The file belongs to the repository (tests/data/README.md lists each one); restore it "
               "with `git checkout -- tests/data`.\n",
               path.c_str(), why);
  std::fflush(stderr);
  std::exit(2);
}

// The full path of `relative` (e.g. "gpsd/sirf2.log") under tests/data, checked to be readable.
inline std::string Path(const std::string& relative) {
  const std::string path = std::string(OMBREL_TEST_DATA_DIR) + "/" + relative;
  if (!std::ifstream(path, std::ios::binary)) Missing(path, "missing or unreadable");
  return path;
}

// The bytes of `relative`; an empty file counts as missing.
inline std::string Read(const std::string& relative) {
  const std::string path = Path(relative);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (bytes.str().empty()) Missing(path, "empty");
  return bytes.str();
}

}  // namespace testdata
