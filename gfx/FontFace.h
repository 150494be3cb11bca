#pragma once
// One font at one size, rasterised with FreeType: metrics in whole pixels as GDI reports
// them, and glyph coverage maps cached per character. A face belongs to the thread that
// created it (as a GDI font is used by one device context at a time); Create hands the
// same face back for the same request on that thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/GdiObjects.h"

namespace gfx {

struct Glyph {
  int advance = 0;        // pen advance, whole pixels
  int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline (top: upwards)
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0..255
};

class FontFace {
 public:
  // Never null: an unknown face falls back to the system font's file, and a machine
  // without any font file gets a face that draws hollow boxes (reported once on stderr).
  static std::shared_ptr<FontFace> Create(const LOGFONT& logFont);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const LOGFONT& LogFont() const { return logFont_; }
  const std::string& FilePath() const { return path_; }
  int PixelEm() const { return ppem_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int Height() const { return ascent_ + descent_; }
  int InternalLeading() const { return Height() - ppem_; }
  int AveCharWidth() const { return aveCharWidth_; }
  int MaxCharWidth() const { return maxCharWidth_; }
  bool Bold() const { return logFont_.lfWeight >= FW_SEMIBOLD; }

  const Glyph& GetGlyph(char32_t c);
  int Advance(char32_t c) { return GetGlyph(c).advance; }

 private:
  struct FtState;
  FontFace() = default;
  static std::shared_ptr<FontFace> Open(const LOGFONT& logFont);
  void ComputeMetrics();
  void BoxGlyph(Glyph& g) const;

  LOGFONT logFont_;
  std::string path_;
  std::unique_ptr<FtState> ft_;
  int ppem_ = 12, ascent_ = 10, descent_ = 2, aveCharWidth_ = 6, maxCharWidth_ = 12;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The font file for a face name and style ("Arial" -> Liberation Sans, the system font
// -> DejaVu Sans); empty when none is installed.
std::string FindFontFile(const std::wstring& faceName, bool bold, bool italic);

}  // namespace gfx
