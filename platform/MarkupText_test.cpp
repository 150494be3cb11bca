/*
 * Checks one string with the five markup characters, a dropped 0x01 and a kept tab, and a URL that
 * passes unchanged.
 */
#include "platform/MarkupText.h"

#include <gtest/gtest.h>

TEST(MarkupText, EscapesTheMarkupCharactersAndDropsControlCharacters) {
  EXPECT_EQ(platform::EscapeMarkup("a<b>&\"c'\x01\td"), "a&lt;b&gt;&amp;&quot;c&#39;\td");
  EXPECT_EQ(platform::EscapeMarkup("http://127.0.0.1:8080/?token=ab"), "http://127.0.0.1:8080/?token=ab");
}
