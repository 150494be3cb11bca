// The version banner: four lines without "$" or checksum, e.g.
//   RECEIVER VERSION: QV 2.10 CR LF
//   GNSS fw: 4.20.1 CR LF
//   SYS fw: 1.0.7 CR LF
//   (a fourth line) CR LF
#include <string>

#include "receiver/BoardParse.h"

namespace receiver {
namespace {

// The text after `tag` up to the end of its line, without spaces; empty when the tag is
// missing. The field it goes into cuts it to its size.
std::string TaggedValue(std::string_view text, std::string_view tag) {
  const size_t at = text.find(tag);
  if (at == std::string_view::npos) return {};
  std::string value;
  for (size_t i = at + tag.size(); i < text.size() && text[i] != '\r' && text[i] != '\n'; ++i)
    if (text[i] != ' ') value += text[i];
  return value;
}

}  // namespace

bool ParseVersionBanner(std::string_view text, BoardRecord* out) {
  VersionBannerReply banner;
  banner.value.receiverVersion.Assign(TaggedValue(text, "RECEIVER VERSION:"));
  banner.value.gnssFirmware.Assign(TaggedValue(text, "GNSS fw:"));
  banner.value.systemFirmware.Assign(TaggedValue(text, "SYS fw:"));
  *out = banner;
  return true;
}

}  // namespace receiver
