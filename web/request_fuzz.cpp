// What a client sends, fed through the server's own checks: the session cookie header,
// a listen address, the bytes of a request, an event body against a dialog picture, and text of any bytes
// shown in the state the server answers with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "web/EventJson.h"
#include "web/HttpRequestParser.h"
#include "web/ListenAddress.h"
#include "web/SessionToken.h"
#include "web/StateJson.h"
#include "web/WebTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Fields are separated by newlines: cookie header, listen address, event body.
  auto next = [&input] {
    size_t end = input.find('\n');
    std::string_view field = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return field;
  };
  std::string_view cookie = next(), address = next(), body = input;

  web::SessionToken token("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  if (auto value = web::CookieValue(cookie, "ombrel_session_8080")) (void)token.Matches(*value);
  web::ListenOptions options;
  if (!web::ParseListenAddress(address, options)) (void)web::CheckListenOptions(options);

  // The same bytes give the same request whether they come at once or one at a time.
  web::HttpLimits limits;
  limits.maxBody = 256;
  limits.maxHeadBytes = 512;
  web::HttpRequestParser whole(limits), piecewise(limits);
  size_t taken = whole.Feed(body), takenPiecewise = 0;
  for (char c : body) takenPiecewise += piecewise.Feed(std::string_view(&c, 1));
  if (taken != takenPiecewise || whole.Status() != piecewise.Status() ||
      whole.FailStatus() != piecewise.FailStatus() || whole.Request().body != piecewise.Request().body ||
      whole.Request().body.size() > limits.maxBody)
    abort();

  static const ui::Snapshot picture = web::test::TwoDialogs();
  (void)web::ParseEventJson(body, picture);

  ui::Snapshot shown = picture;
  shown.stack[1].children[1].text = platform::Utf8ToWide(body);
  shown.busy = {true, 0, platform::Utf8ToWide(cookie), 1000, 0};
  web::WaitStatus::View wait;
  wait.active = true;
  wait.operation = std::string(address);
  wait.limitMs = 120000;
  wait.waitedMs = 37000;
  (void)web::StateJsonText(shown, wait, 1, 5);  // bad UTF-8 must not throw
  return 0;
}
