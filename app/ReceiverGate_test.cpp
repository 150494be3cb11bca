// The gate passes every operation of the receiver interface on: one that it does not
// override would answer the interface's default while the receiver is connected.
#include "app/ReceiverGate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::set<std::string> Names(const std::string& file, const std::regex& pattern) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern); it != std::sregex_iterator();
       ++it)
    names.insert((*it)[1]);
  return names;
}

TEST(ReceiverGate, OverridesEveryOperationOfTheReceiverInterface) {
  const auto declared =
      Names(OMBREL_SOURCE_DIR "/receiver/GnssReceiver.h", std::regex(R"(virtual \w+ (\w+)\()"));
  const auto passed =
      Names(OMBREL_SOURCE_DIR "/app/ReceiverGate.h", std::regex(R"((\w+)\([^;]*\)( const)? override;)"));
  ASSERT_GT(declared.size(), 100u);
  for (const std::string& name : declared)
    EXPECT_TRUE(passed.count(name)) << name << " is not passed on by the gate";
}

}  // namespace
