/*
 * Looks up image settings in the Ini behind ini_. An animation takes two steps: the image's
 * section names a sequence section, and a key in that one holds start, count and stride. Comma
 * lists go through read_int_fields, which reports how many items it saw so that callers can be
 * strict or lenient.
 */
#include "assets/art.h"

#include <charconv>

#include "assets/ini_number.h"
#include "assets/ini_text.h"

namespace qv7assets {
namespace {

// A default-built Art points here, so the lookups need no null check.
const Ini kEmptyArtIni;

// Splits a comma list into at most N integer fields, each read by its leading sign and digits
// (0 when none). Returns the number of items in the list, which may exceed N.
template <size_t N>
size_t read_int_fields(std::string_view list, std::array<int, N>& fields, std::array<bool, N>& numeric) {
  fields.fill(0);
  numeric.fill(false);
  size_t count = 0;
  size_t pos = 0;
  // The <= lets an empty last item count: "1,2," has three items, and an empty list has one.
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    if (count < N) {
      const std::optional<int> v = leading_int(trim(list.substr(pos, comma - pos)));
      fields[count] = v.value_or(0);
      numeric[count] = v.has_value();
    }
    ++count;
    pos = comma + 1;
  }
  return count;
}

}  // namespace

Art::Art() : ini_(&kEmptyArtIni) {}

Art Art::load(const Ini& ini) { return Art(ini); }

ArtSequence Art::entry(std::string_view image, std::string_view sequence_key) const {
  const std::string_view sequence = ini_->find(image, "Sequence");
  const std::string_view list = sequence.empty() ? std::string_view() : ini_->find(sequence, sequence_key);
  ArtSequence out;
  if (list.empty()) return out;
  std::array<int, 3> fields;
  std::array<bool, 3> numeric;
  read_int_fields(list, fields, numeric);
  out.start = fields[0];
  // A count that is missing, zero or negative becomes 1, so "12" gives start 12, count 1, stride
  // 0.
  out.count = fields[1] > 0 ? fields[1] : 1;
  out.stride = fields[2];
  return out;
}

std::string Art::buildup(std::string_view image) const { return ini_->get(image, "Buildup"); }

std::string Art::cameo(std::string_view image) const { return ini_->get(image, "Cameo"); }

int Art::damage_levels(std::string_view image) const {
  const int levels = ini_->get_int(image, "DamageLevels", 1);
  return levels > 0 ? levels : 1;
}

void Art::docking_offset(std::string_view image, int k, std::array<int, 3>& out) const {
  constexpr std::string_view kPrefix = "DockingOffset";
  // Sixteen extra characters are ample for the digits and sign of an int. to_chars writes no
  // terminator, so the key's length comes from end.
  char key[kPrefix.size() + 16];
  kPrefix.copy(key, kPrefix.size());
  const auto [end, ec] = std::to_chars(key + kPrefix.size(), key + sizeof key, k);
  (void)ec;  // an int always fits
  const std::string_view list = ini_->find(image, std::string_view(key, static_cast<size_t>(end - key)));
  if (list.empty()) return;
  std::array<int, 3> fields;
  std::array<bool, 3> numeric;
  // All or nothing: unless there are exactly three numeric items, out keeps the caller's values.
  if (read_int_fields(list, fields, numeric) != 3 || !numeric[0] || !numeric[1] || !numeric[2]) return;
  out = fields;
}

void Art::fire_flh(std::string_view image, std::array<int, 3>& out) const {
  const std::string_view list = ini_->find(image, "PrimaryFireFLH");
  if (list.empty()) return;
  std::array<bool, 3> numeric;
  // Looser than docking_offset: it writes straight into out, so "100,20" gives 100, 20, 0 and
  // items after the third are ignored.
  read_int_fields(list, out, numeric);
}

void Art::foundation(std::string_view image, int& width, int& height) const {
  const std::string_view text = ini_->find(image, "Foundation");
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return;
  const std::optional<int> w = leading_int(trim(text.substr(0, x)));
  const std::optional<int> h = leading_int(trim(text.substr(x + 1)));
  // Both numbers must be readable before either output changes: "3x2" sets 3 and 2, while "3x"
  // leaves both alone.
  if (!w || !h) return;
  width = *w;
  height = *h;
}

std::string Art::palette(std::string_view image) const {
  // Stored values have their comment cut already; cutting again keeps the rule local.
  const std::string_view text = ini_->find(image, "Palette");
  // With no semicolon, find gives npos and substr keeps the whole text.
  return std::string(trim(text.substr(0, text.find(';'))));
}

bool Art::voxel(std::string_view image) const { return read_flag(ini_->find(image, "Voxel"), false); }

}  // namespace qv7assets
