#include "receiver/LineLog.h"

#include <array>
#include <cctype>
#include <ctime>
#include <vector>

namespace receiver {
namespace {

constexpr std::array<std::string_view, 3> kSecretKeys = {"PIN", "PWD", "LGN"};
constexpr std::string_view kMask = "***";

bool IsSecretKey(std::string_view field) {
  for (std::string_view key : kSecretKeys) {
    if (field == key) return true;
  }
  return false;
}

// "PWD:secret": a secret key, one separator that is not a letter or digit, the value.
bool IsKeyedSecret(std::string_view field) {
  if (field.size() < 5) return false;
  if (std::isalnum(static_cast<unsigned char>(field[3]))) return false;
  return IsSecretKey(field.substr(0, 3));
}

// A checksum "*hh" at the very end is kept apart so that it never counts as a value.
size_t ChecksumStart(std::string_view line) {
  if (line.size() >= 3 && line[line.size() - 3] == '*' &&
      std::isxdigit(static_cast<unsigned char>(line[line.size() - 2])) &&
      std::isxdigit(static_cast<unsigned char>(line[line.size() - 1]))) {
    return line.size() - 3;
  }
  return line.size();
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string MaskSecrets(std::string_view line) {
  line = WithoutLineEnd(line);
  const size_t checksum = ChecksumStart(line);
  std::string_view body = line.substr(0, checksum);

  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = body.find(',', start);
    fields.push_back(
        body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }

  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string_view field = fields[i];
    if (IsSecretKey(field) && i + 1 < fields.size()) {
      out += field;
      out += ',';
      ++i;
      if (!fields[i].empty()) out += kMask;
    } else if (IsKeyedSecret(field)) {
      out += field.substr(0, 4);
      out += kMask;
    } else {
      out += field;
    }
  }
  out += line.substr(checksum);
  return out;
}

LineLog LineLog::ToStream(std::FILE* stream) {
  return LineLog([stream](LineDirection direction, std::string_view line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    std::fprintf(stream, "%02d:%02d:%02d.%03ld %c %.*s\n", local.tm_hour, local.tm_min, local.tm_sec,
                 now.tv_nsec / 1000000, direction == LineDirection::Sent ? '>' : '<',
                 static_cast<int>(line.size()), line.data());
    std::fflush(stream);
  });
}

void LineLog::Log(LineDirection direction, std::string_view text) {
  if (!sink_) return;
  std::lock_guard<std::mutex> guard(mutex_);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    line = WithoutLineEnd(line);
    if (line.empty()) continue;
    sink_(direction, MaskSecrets(line));
  }
}

}  // namespace receiver
