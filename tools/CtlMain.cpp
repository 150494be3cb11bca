// ombrel-ctl: runs one receiver operation against a port and prints the result as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/CtlRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tools::RunCtl(args, stdout, stderr, stdin);
}
