#include "tests/gamedata/pictures.h"

#include <algorithm>

#include "tests/fixtures/fnt_writer.h"
#include "tests/fixtures/pcx_writer.h"
#include "tests/fixtures/ufnt_writer.h"
#include "tests/gamedata/canvas.h"
#include "tests/gamedata/font_glyphs.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastAsciiCode = 126;
constexpr int kClassicHeight = 12;
constexpr int kClassicTop = 1;  // marks in rows 1 and 2, the letter body in rows 3 to 9
constexpr int kUnicodeBytesPerRow = 2;
constexpr int kUnicodeCell = 16;
// The HUD leaves out the cell's top three rows; one more keeps a capital's marks off the edge.
constexpr int kUnicodeTop = 4;

int advance_of(uint32_t code) {
  if (code == ' ') return kFontSpaceAdvance;
  return font_has_shape(code) ? kFontAdvance : 0;
}

// The shape of `code` as `width` by kFontShapeRows pixels of colour `ink`, left-aligned.
std::vector<uint8_t> shape_pixels(uint32_t code, int width, uint8_t ink) {
  std::vector<uint8_t> px(size_t(width) * kFontShapeRows, 0);
  const FontShape shape = font_shape(code);
  for (int y = 0; y < kFontShapeRows; ++y)
    for (int x = 0; x < std::min(width, kFontGlyphW); ++x)
      if (shape[size_t(y)] & (0x10 >> x)) px[size_t(y * width + x)] = ink;
  return px;
}

std::vector<uint8_t> pcx_of(const Canvas& c) { return qv7fixtures::write_pcx(c.w, c.h, c.px, shell_palette()); }

Canvas flag(int index) {
  Canvas c(60, 40);
  const Ramp a = Ramp(2 + index % 13), b = Ramp(2 + (index * 5 + 3) % 13);
  c.fill_rect(0, 0, 60, 40, shade(a, 10));
  if (index % 2) c.fill_rect(20, 0, 20, 40, shade(b, 12));
  else c.fill_rect(0, 13, 60, 14, shade(b, 12));
  c.fill_ellipse(30, 20, 6, 6, shade(kLight, 14));
  return c;
}

}  // namespace

std::vector<uint8_t> classic_font() {
  // Byte codes are Latin-1, so the accented letters keep their Unicode values; the codes between
  // the end of ASCII and them have no glyph.
  const int last = int(font_accented_codes().back());
  std::vector<qv7fixtures::FntGlyphSpec> glyphs;
  for (int code = kFirstCode; code <= last; ++code) {
    const int width = advance_of(uint32_t(code));
    glyphs.push_back({width, kClassicTop, width > 0 ? kFontShapeRows : 0, shape_pixels(uint32_t(code), width, 15)});
  }
  return qv7fixtures::write_fnt(kFirstCode, last, kClassicHeight, glyphs);
}

std::vector<uint8_t> unicode_font() {
  std::vector<uint32_t> codes;
  for (uint32_t code = kFirstCode; code <= kLastAsciiCode; ++code) codes.push_back(code);
  for (uint32_t code : font_accented_codes()) codes.push_back(code);
  constexpr int kCellWidth = kUnicodeBytesPerRow * 8;
  std::vector<qv7fixtures::UFontGlyphSpec> glyphs;
  for (uint32_t code : codes) {
    const std::vector<uint8_t> bits = shape_pixels(code, kCellWidth, 1);
    std::vector<uint8_t> cell(size_t(kCellWidth * kUnicodeCell), 0);
    std::copy(bits.begin(), bits.end(), cell.begin() + kUnicodeTop * kCellWidth);
    glyphs.push_back({code, advance_of(code), std::move(cell)});
  }
  return qv7fixtures::write_ufnt(kUnicodeBytesPerRow, kUnicodeCell, kUnicodeCell, glyphs);
}

std::vector<NamedFile> menu_pictures() {
  std::vector<NamedFile> out;
  {
    Canvas logo(200, 80);
    logo.fill_rect(0, 0, 200, 80, shade(kSteel, 2));
    logo.fill_ellipse(40, 40, 30, 30, shade(kHouse, 12));
    logo.fill_rect(80, 30, 110, 20, shade(kLight, 14));
    out.push_back({"logo.pcx", pcx_of(logo)});
  }
  {
    Canvas title(320, 60);
    title.fill_rect(0, 0, 320, 60, shade(kSteel, 1));
    for (int i = 0; i < 8; ++i) title.fill_rect(10 + i * 38, 15, 30, 30, shade(Ramp(2 + i), 12));
    out.push_back({"title.pcx", pcx_of(title)});
  }
  struct Piece {
    const char* name;
    int w, h;
    Ramp ramp;
  };
  for (const Piece& p : {Piece{"trakgrip.pcx", 12, 20, kLight}, Piece{"trofl.pcx", 8, 12, kSteel},
                         Piece{"trofm.pcx", 8, 12, kSteel}, Piece{"trofr.pcx", 8, 12, kSteel},
                         Piece{"cue_i.pcx", 60, 40, kSteel}, Piece{"cce_i.pcx", 60, 40, kOlive}}) {
    Canvas c(p.w, p.h);
    c.fill_rect(0, 0, p.w, p.h, shade(p.ramp, 9));
    c.frame_rect(0, 0, p.w, p.h, shade(p.ramp, 14));
    out.push_back({p.name, pcx_of(c)});
  }
  // The side pictures of the set-up page; their file names are the engine's.
  const char* flags[] = {"usai.pcx", "japi.pcx", "frai.pcx", "geri.pcx", "gbri.pcx", "djbi.pcx",
                         "arbi.pcx", "lati.pcx", "rusi.pcx", "rani.pcx", "obsi.pcx"};
  for (int i = 0; i < 11; ++i) out.push_back({flags[i], pcx_of(flag(i))});
  return out;
}

}  // namespace qv7gamedata
