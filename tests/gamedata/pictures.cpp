#include "tests/gamedata/pictures.h"

#include "tests/fixtures/fnt_writer.h"
#include "tests/fixtures/pcx_writer.h"
#include "tests/fixtures/ufnt_writer.h"
#include "tests/gamedata/canvas.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 126;
constexpr int kGlyphHeight = 12;

// A glyph of `width` by `rows`: a frame with a pattern taken from the code, so that every
// character looks different. Space stays blank.
std::vector<uint8_t> glyph_bits(int code, int width, int rows, uint8_t ink) {
  std::vector<uint8_t> px(size_t(width) * size_t(rows), 0);
  if (code == ' ') return px;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width - 1; ++x) {
      const bool edge = y == 0 || y == rows - 1 || x == 0 || x == width - 2;
      const bool pattern = ((code >> ((x + y) % 7)) & 1) && (x + y) % 2 == 0;
      if (edge || pattern) px[size_t(y) * size_t(width) + size_t(x)] = ink;
    }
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
  std::vector<qv7fixtures::FntGlyphSpec> glyphs;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const int width = code == ' ' ? 4 : 7;
    glyphs.push_back({width, 1, kGlyphHeight - 2, glyph_bits(code, width, kGlyphHeight - 2, 15)});
  }
  return qv7fixtures::write_fnt(kFirstCode, kLastCode, kGlyphHeight, glyphs);
}

std::vector<uint8_t> unicode_font() {
  std::vector<qv7fixtures::UFontGlyphSpec> glyphs;
  constexpr int kBytesPerRow = 2, kCell = 16;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const int width = code == ' ' ? 5 : 9;
    std::vector<uint8_t> cell(size_t(kBytesPerRow * 8 * kCell), 0);
    const std::vector<uint8_t> bits = glyph_bits(code, width, 12, 1);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < width; ++x) cell[size_t((y + 2) * kBytesPerRow * 8 + x)] = bits[size_t(y * width + x)];
    glyphs.push_back({uint32_t(code), width, std::move(cell)});
  }
  return qv7fixtures::write_ufnt(kBytesPerRow, kCell, kCell, glyphs);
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
