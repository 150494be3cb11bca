/*
 * Serves embedded files from a list built on first use, pairing each table entry with a content
 * type chosen by its extension. Lookups hand out pointers into that list, which stays unchanged
 * afterwards, so they remain valid while the program runs normally.
 */
#include "web/StaticFiles.h"

#include <string>
#include <vector>

#include "web/StaticFilesTable.h"

namespace web {

namespace {

std::string_view ContentTypeOf(std::string_view path) {
  struct Type {
    std::string_view extension, contentType;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
  };
  // The length test comes first to keep the subtraction from wrapping; "/app.js" has 7 characters,
  // so its last 3 are compared with ".js".
  for (const Type& t : kTypes)
    if (path.size() >= t.extension.size() && path.substr(path.size() - t.extension.size()) == t.extension)
      return t.contentType;
  return "application/octet-stream";
}

const std::vector<StaticFile>& Files() {
  static const std::vector<StaticFile> files = [] {
    std::vector<StaticFile> out;
    // The views point into the embedded bytes without copying them.
    for (const EmbeddedFile* f = kEmbeddedFiles; f->path; ++f)
      out.push_back({f->path, ContentTypeOf(f->path),
                     std::string_view(reinterpret_cast<const char*>(f->bytes), f->size)});
    return out;
  }();
  return files;
}

}  // namespace

const StaticFile* FindStaticFile(std::string_view path) {
  if (path == "/") path = "/index.html";
  for (const StaticFile& f : Files())
    if (f.path == path) return &f;
  return nullptr;
}

}  // namespace web
