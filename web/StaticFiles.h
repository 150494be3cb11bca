#pragma once
// The browser client (web/static/), compiled into the program by EmbedFiles.cmake.
#include <cstddef>
#include <string_view>

namespace web {

struct StaticFile {
  std::string_view path;  // "/index.html", "/app.js", ...
  std::string_view contentType;
  std::string_view body;
};

// The file served at `path` ("/" is "/index.html"), or nullptr.
const StaticFile* FindStaticFile(std::string_view path);

}  // namespace web
