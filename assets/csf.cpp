#include "assets/csf.h"

#include <stdexcept>

namespace qv7assets {

namespace {

using namespace csf_format;

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t left() const { return size_ - at_; }

  uint32_t u32(const char* what) {
    const uint8_t* p = take(4, what);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }

  const uint8_t* take(uint64_t bytes, const char* what) {
    if (bytes > left()) throw std::runtime_error(what);
    const uint8_t* p = data_ + at_;
    at_ += static_cast<size_t>(bytes);
    return p;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

CsfStrings CsfStrings::load(const uint8_t* data, size_t size) {
  if (!data && size) throw std::runtime_error("csf: no data");
  Cursor in(data, size);
  if (size < kHeaderBytes) throw std::runtime_error("csf: truncated header");
  if (in.u32("csf: truncated header") != kFileTag) throw std::runtime_error("csf: bad file tag");
  in.u32("csf: truncated header");  // version
  const uint32_t labels = in.u32("csf: truncated header");
  in.u32("csf: truncated header");  // total texts
  in.u32("csf: truncated header");  // unused
  CsfStrings table;
  table.language_ = in.u32("csf: truncated header");

  // A label takes at least its tag, text count and name length.
  if (labels > in.left() / 12) throw std::runtime_error("csf: label count exceeds file");
  table.strings_.reserve(labels);
  for (uint32_t l = 0; l < labels; ++l) {
    if (in.u32("csf: truncated label") != kLabelTag) throw std::runtime_error("csf: bad label tag");
    const uint32_t texts = in.u32("csf: truncated label");
    const uint32_t name_len = in.u32("csf: truncated label");
    const uint8_t* name = in.take(name_len, "csf: truncated label");
    std::u16string value;
    for (uint32_t t = 0; t < texts; ++t) {
      const uint32_t tag = in.u32("csf: truncated text");
      if (tag != kStringTag && tag != kWideTag) throw std::runtime_error("csf: bad text tag");
      const uint32_t units = in.u32("csf: truncated text");
      const uint8_t* p = in.take(uint64_t{units} * 2, "csf: truncated text");
      if (tag == kWideTag) {
        const uint32_t extra = in.u32("csf: truncated text");
        in.take(extra, "csf: truncated text");
      }
      if (t != 0) continue;  // only the first text of a label is shown
      value.resize(units);
      // Texts are stored with every byte inverted.
      for (uint32_t i = 0; i < units; ++i)
        value[i] = static_cast<char16_t>(static_cast<uint8_t>(~p[2 * i]) |
                                         static_cast<uint8_t>(~p[2 * i + 1]) << 8);
    }
    table.strings_.try_emplace(upper(std::string_view(reinterpret_cast<const char*>(name), name_len)),
                               std::move(value));
  }
  return table;
}

const std::u16string* CsfStrings::find(std::string_view label) const {
  auto it = strings_.find(upper(label));
  return it == strings_.end() ? nullptr : &it->second;
}

}  // namespace qv7assets
