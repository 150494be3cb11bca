/*
 * Turns a LOGFONT into a font file, an open FreeType face, metrics in pixels and glyph coverage
 * maps. Create searches a per-thread list of recent faces and calls Open on a miss; Open finds the
 * file, opens it under the library mutex and runs ComputeMetrics, which also sets the pixel size
 * GetGlyph renders at. If no face can be opened, ft_ stays null, and metrics and glyphs are then
 * derived from the requested height alone.
 */
#include "gfx/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <list>
#include <mutex>
#include <tuple>

#ifdef OMBREL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace gfx {
namespace {

// FreeType allows one library to serve many threads when face creation and
// destruction are serialised; glyph loading on one face stays with its user.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}

// Initialised once, on the first call. A failed start leaves null for the rest of the process,
// which Open tests before it uses the library.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Unfilled name and folder slots are null and the lookups skip them; all four files must be given,
// because FileIn uses the style index unchecked.
struct FamilyFiles {
  const wchar_t* names[6];  // face names that map to this family (lower case)
  const char* folders[2];
  const char* files[4];  // regular, bold, italic, bold italic
};

const FamilyFiles kFamilies[] = {
    {{L"arial", L"helvetica", L"liberation sans", L"arial narrow", nullptr},
     {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"},
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {{L"courier new", L"courier", L"liberation mono", nullptr},
     {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"},
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
    {{L"times new roman", L"times", L"liberation serif", nullptr},
     {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"},
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    // The system font and everything unknown.
    {{L"", L"system", L"tahoma", L"ms sans serif", L"dejavu sans", nullptr},
     {"/usr/share/fonts/truetype/dejavu", nullptr},
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
};
// Index of the last row of kFamilies; it must follow any reordering of the table.
constexpr size_t kSystemFamily = 3;

std::wstring Lower(const std::wstring& s) {
  std::wstring out = s;
  for (auto& c : out) c = wchar_t(std::towlower(c));
  return out;
}

// The first folder that holds the file wins. The error_code overload makes a folder that cannot be
// examined count as a miss instead of throwing.
std::string FileIn(const FamilyFiles& family, int style) {
  for (const char* folder : family.folders) {
    if (!folder) continue;
    std::filesystem::path p = std::filesystem::path(folder) / family.files[style];
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return {};
}

#ifdef OMBREL_HAVE_FONTCONFIG
std::string FontconfigMatch(const char* family, bool bold, bool italic) {
  std::string result;
  if (!FcInit()) return result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to run before FcFontMatch, which expects a completed pattern. The
  // match is the closest installed font, so it may belong to another family.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pattern, &res);
  if (match) {
    FcChar8* file = nullptr;
    // The file string belongs to the match pattern, so it is copied into result before the pattern
    // is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}
#endif

}  // namespace

// Names must match a table entry exactly apart from case; others go to the system family. Bold and
// italic together give style 1 + 2 = 3, the bold italic file.
std::string FindFontFile(const std::wstring& faceName, bool bold, bool italic) {
  const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
  const std::wstring name = Lower(faceName);
  size_t familyIndex = kSystemFamily;
  for (size_t i = 0; i < std::size(kFamilies); ++i)
    for (const wchar_t* n : kFamilies[i].names)
      if (n && name == n) familyIndex = i;
  std::string path = FileIn(kFamilies[familyIndex], style);
  // The right family in regular style is preferred to another family in the right style, so the
  // system family is tried only when this fails too.
  if (path.empty()) path = FileIn(kFamilies[familyIndex], 0);
  if (path.empty() && familyIndex != kSystemFamily) path = FileIn(kFamilies[kSystemFamily], style);
#ifdef OMBREL_HAVE_FONTCONFIG
  if (path.empty()) path = FontconfigMatch(familyIndex == 0 ? "Arial" : "sans-serif", bold, italic);
#endif
  return path;
}

struct FontFace::FtState {
  FT_Face face = nullptr;
};

// The last reference can go away when a thread's list is destroyed, while other threads open
// faces, hence the lock.
FontFace::~FontFace() {
  if (ft_ && ft_->face) {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    FT_Done_Face(ft_->face);
  }
}

namespace {

// Pages create their fonts at every paint; recently made faces (with their glyphs) are
// kept per thread, since a face serves one thread.
using FaceKey = std::tuple<LONG, LONG, BYTE, BYTE, BYTE, BYTE, std::wstring>;
constexpr size_t kFacesKept = 16;

// Holds the fields that tell cached faces apart. The name is lower-cased, so "Arial" and "ARIAL"
// share a face, while weights 600 and 700 get separate entries though both pick the bold file.
FaceKey KeyOf(const LOGFONT& lf) {
  return {lf.lfHeight,    lf.lfWeight,  lf.lfItalic,         lf.lfUnderline,
          lf.lfStrikeOut, lf.lfQuality, Lower(lf.lfFaceName)};
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Create(const LOGFONT& logFont) {
  thread_local std::list<std::pair<FaceKey, std::shared_ptr<FontFace>>> recent;
  const FaceKey key = KeyOf(logFont);
  for (auto it = recent.begin(); it != recent.end(); ++it)
    if (it->first == key) {
      // Keeps the list in order of last use. Splicing relinks the node without copying it, so the
      // iterator is still valid for the return.
      recent.splice(recent.begin(), recent, it);
      return it->second;
    }
  std::shared_ptr<FontFace> font = Open(logFont);
  recent.emplace_front(key, font);
  // The 17th distinct font pushes out the one unused for longest; a face still held elsewhere
  // lives on through its shared_ptr.
  if (recent.size() > kFacesKept) recent.pop_back();
  return font;
}

std::shared_ptr<FontFace> FontFace::Open(const LOGFONT& logFont) {
  std::shared_ptr<FontFace> font(new FontFace());
  font->logFont_ = logFont;
  const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
  font->path_ = FindFontFile(logFont.lfFaceName, bold, logFont.lfItalic != 0);
  if (!font->path_.empty()) {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    FT_Face face = nullptr;
    if (Library() && FT_New_Face(Library(), font->path_.c_str(), 0, &face) == 0) {
      // ft_ is set only once the face is open, so the other methods can take a non-null ft_ to
      // mean a usable face.
      font->ft_ = std::make_unique<FtState>();
      font->ft_->face = face;
    }
  }
  if (!font->ft_) {
    static std::once_flag reported;
    std::call_once(reported, [] {
      std::fprintf(stderr,
                   "gfx: no font file found (fonts-liberation, fonts-dejavu-core); text draws as boxes\n");
    });
  }
  font->ComputeMetrics();
  return font;
}

// Needs logFont_ and ft_ in place. Without a face the proportions are estimated: height -12 gives
// em 12, ascent 50 / 5 = 10 and descent 14 - 10 = 4; height 18 gives em 15, ascent 12 and descent
// 6, filling the cell exactly.
void FontFace::ComputeMetrics() {
  const LONG h = logFont_.lfHeight;
  if (!ft_) {
    ppem_ = h < 0 ? -h : (h > 0 ? std::max<LONG>(1, h * 5 / 6) : 12);
    ascent_ = (ppem_ * 4 + 2) / 5;
    descent_ = (h > 0 ? h : ppem_ + ppem_ / 6) - ascent_;
    aveCharWidth_ = std::max(1, ppem_ / 2);
    maxCharWidth_ = ppem_;
    return;
  }
  FT_Face face = ft_->face;
  const double upem = face->units_per_EM;
  // FreeType gives the descender as negative below the baseline, so it is negated into a distance.
  double ascUnits = face->ascender, descUnits = -face->descender, avgUnits = upem / 2;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    // The Windows ascent and descent define the GDI cell, so they replace the general values
    // unless both are zero.
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascUnits = os2->usWinAscent;
      descUnits = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) avgUnits = os2->xAvgCharWidth;
  }
  // Negative heights give the em size; positive ones the cell (ascent + descent).
  if (h < 0) {
    ppem_ = -h;
    ascent_ = int(std::lround(ascUnits * ppem_ / upem));
    descent_ = int(std::lround(descUnits * ppem_ / upem));
  } else {
    // Height 0 takes the cell of a 12 pixel em. With 2048 units per em, ascent 1854 and descent
    // 434, a cell of 16 gives em 14 and ascent 13; descent is the remainder, 3, so rounding cannot
    // change the total height.
    const int cell = h > 0 ? h : int(std::lround((ascUnits + descUnits) * 12 / upem));
    ppem_ = std::max(1, int(std::lround(cell * upem / (ascUnits + descUnits))));
    ascent_ = int(std::lround(cell * ascUnits / (ascUnits + descUnits)));
    descent_ = cell - ascent_;
  }
  // The size stays set on the face and GetGlyph relies on it. Width 0 means the same as the
  // height.
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem_));
  aveCharWidth_ = std::max(1, int(std::lround(avgUnits * ppem_ / upem)));
  maxCharWidth_ = std::max(aveCharWidth_, int(std::lround(face->max_advance_width * double(ppem_) / upem)));
}

// With average width 6 and ascent 10 the box is 5 by 9 with advance 7, leaving one empty column on
// each side. Setting top to the height stands it on the baseline; the minimum of 2 keeps tiny
// sizes drawable.
void FontFace::BoxGlyph(Glyph& g) const {
  g.advance = aveCharWidth_ + 1;
  g.width = std::max(2, aveCharWidth_ - 1);
  g.height = std::max(2, ascent_ - 1);
  g.left = 1;
  g.top = g.height;
  g.coverage.assign(size_t(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1)
        g.coverage[size_t(y) * g.width + x] = 255;
}

// Each character is rendered once, and boxes are cached too. References into an unordered_map
// survive later insertions, so the returned glyph stays valid as long as the font.
const Glyph& FontFace::GetGlyph(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  // A space must stay blank even when other characters draw as boxes.
  if (c == U' ' && !ft_) {
    g.advance = aveCharWidth_;
  } else if (!ft_) {
    BoxGlyph(g);
  } else {
    FT_Face face = ft_->face;
    const bool mono = logFont_.lfQuality == NONANTIALIASED_QUALITY;
    FT_Int32 flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    // A character the font lacks still loads, as the font's own missing-glyph shape; the box below
    // is for load errors.
    if (FT_Load_Char(face, FT_ULong(c), flags) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Advances come in 1/64 pixel, so adding 32 rounds to nearest: 416 (6.5 pixels) becomes 448
      // >> 6 = 7.
      g.advance = int((slot->advance.x + 32) >> 6);
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = int(slot->bitmap.width);
      g.height = int(slot->bitmap.rows);
      g.coverage.assign(size_t(g.width) * g.height, 0);
      for (int y = 0; y < g.height; ++y) {
        // Rows are stepped by pitch, not width, since they may be padded and a one-bit row packs
        // eight pixels to a byte. The pixels are copied because the next load reuses the slot.
        const unsigned char* row = slot->bitmap.buffer + ptrdiff_t(y) * slot->bitmap.pitch;
        for (int x = 0; x < g.width; ++x) {
          // One-bit rows keep the leftmost pixel in the high bit: x = 10 reads byte 1 shifted
          // right by 5. Multiplying by 255 turns the bit into full or no coverage.
          uint8_t v = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                          ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                          : row[x];
          g.coverage[size_t(y) * g.width + x] = v;
        }
      }
    } else {
      BoxGlyph(g);
    }
  }
  return glyphs_.emplace(c, std::move(g)).first->second;
}

}  // namespace gfx
