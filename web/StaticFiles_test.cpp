/*
 * Follows the references inside the embedded client to prove that the files they name are embedded
 * too, and scans scripts for calls that parse text as HTML. Both tests read the bodies as plain
 * text through FindStaticFile, so no browser or server is needed.
 */
#include "web/StaticFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace web {
namespace {

TEST(StaticFiles, ThePageAndEverythingItLoadsAreEmbedded) {
  const StaticFile* page = FindStaticFile("/");
  ASSERT_NE(page, nullptr);
  // Compares pointers: both paths must lead to the same entry, not just to equal content.
  EXPECT_EQ(page, FindStaticFile("/index.html"));
  EXPECT_EQ(page->contentType, "text/html; charset=utf-8");

  // Every file the page or a module names (src=, href=, import ... from) is there.
  std::regex reference(R"re((?:src|href)="([^"]+)"|from '\./([^']+)')re");
  for (const char* start : {"/index.html", "/app.js", "/controls.js", "/textinput.js"}) {
    const StaticFile* file = FindStaticFile(start);
    ASSERT_NE(file, nullptr) << start;
    std::string body(file->body);
    int found = 0;
    for (std::sregex_iterator it(body.begin(), body.end(), reference), end; it != end; ++it) {
      // Group 1 holds a src or href value, group 2 an imported name without its "./"; './dom.js'
      // is thus looked up as "/dom.js".
      std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      EXPECT_NE(FindStaticFile("/" + name), nullptr) << start << " names " << name;
      ++found;
    }
    // Without a match the loop above would check nothing and still pass.
    EXPECT_GT(found, 0) << start;
  }
  EXPECT_EQ(FindStaticFile("/app.js")->contentType, "text/javascript; charset=utf-8");
  EXPECT_EQ(FindStaticFile("/style.css")->contentType, "text/css; charset=utf-8");
  EXPECT_EQ(FindStaticFile("/missing.js"), nullptr);
  EXPECT_EQ(FindStaticFile("/../CMakeLists.txt"), nullptr);
}

TEST(StaticFiles, TheClientNeverTurnsTextIntoMarkup) {
  // Program text is set with textContent and value only; these would parse it as HTML.
  for (const char* name : {"/app.js", "/controls.js", "/listview.js", "/textinput.js", "/surface.js",
                           "/dom.js", "/connection.js"}) {
    const StaticFile* file = FindStaticFile(name);
    ASSERT_NE(file, nullptr) << name;
    // A plain substring search, so even a mention in a script's comment fails the test.
    for (const char* sink : {"innerHTML", "outerHTML", "insertAdjacentHTML", "document.write", "eval("})
      EXPECT_EQ(file->body.find(sink), std::string_view::npos) << name << " uses " << sink;
  }
}

}  // namespace
}  // namespace web
