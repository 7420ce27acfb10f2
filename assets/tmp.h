// Theater templates (".tem", ".sno", ...): an isometric tile of one or more cells, each cell a
// diamond image with its own header (height, terrain, ramp, radar colours) and optionally an
// extra image that rises above the diamond (cliff faces, trees on the tile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

// Bits of TmpImageHeader::flags.
inline constexpr uint32_t kTmpHasExtra = 0x1;
inline constexpr uint32_t kTmpHasZData = 0x2;
inline constexpr uint32_t kTmpHasDamaged = 0x4;

// The header of one cell image, 52 bytes in the file. Offsets count from the header's start.
struct TmpImageHeader {
  int32_t x = 0;  // the cell's position in the template, in pixels
  int32_t y = 0;
  int32_t extra_offset = 0;
  int32_t z_offset = 0;
  int32_t extra_z_offset = 0;
  int32_t extra_x = 0;  // the extra image's position in the template, in pixels
  int32_t extra_y = 0;
  int32_t extra_width = 0;
  int32_t extra_height = 0;
  uint32_t flags = 0;
  uint8_t height = 0;        // byte 40: ground level
  uint8_t terrain_type = 0;  // byte 41: low 4 bits select the land type
  uint8_t ramp_type = 0;     // byte 42: 0 flat, 1-4 the simple slopes, higher the others
  uint8_t radar_left[3] = {};   // red, green, blue
  uint8_t radar_right[3] = {};  // red, green, blue
};

// A decoded image: palette indices, row by row, 0 transparent.
struct TmpImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class TmpFile {
 public:
  // Parses a template and decodes its images, each once however many cells share it; throws
  // "tmp: ..." when a header, an image or an extra image does not fit the bytes, or when the
  // images together would decode to more than twice the file's size (as only images that
  // overlap without being the same can).
  static TmpFile load(const uint8_t* data, size_t size);

  int block_cols() const { return cols_; }  // template width in cells
  int block_rows() const { return rows_; }  // template height in cells
  int cell_count() const { return cols_ * rows_; }
  int pixel_width() const { return cell_w_; }  // of one cell image (60 in the game's files)
  int pixel_height() const { return cell_h_; }  // (30)

  // The cell's image header, or null for a cell without image. Throws
  // "tmp: tile index out of range: " + index for an index outside the template.
  const TmpImageHeader* image_header(int index) const;

  // The cell image (pixel_width by pixel_height, transparent around the diamond), or an empty
  // image for a cell without image. Cells that share an image share the decoded one.
  const TmpImage& decode(int index) const;
  // The extra image, or an empty image when the cell has none.
  const TmpImage& decode_extra(int index) const;

  bool has_extra(int index) const;
  int tile_x(int index) const;
  int tile_y(int index) const;
  int extra_x(int index) const;
  int extra_y(int index) const;

 private:
  struct Cell {
    bool present = false;
    TmpImageHeader header;
    size_t image = 0;  // into images_, when present
  };
  struct Decoded {
    TmpImage cell;
    TmpImage extra;
  };
  const Cell& cell(int index) const;

  int cols_ = 0;
  int rows_ = 0;
  int cell_w_ = 0;
  int cell_h_ = 0;
  std::vector<Cell> cells_;
  std::vector<Decoded> images_;  // one per distinct image offset of the index
};

}  // namespace qv7assets
