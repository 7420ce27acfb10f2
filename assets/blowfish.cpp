#include "assets/blowfish.h"

#include <stdexcept>
#include <utility>

#include "assets/blowfish_tables.h"

namespace qv7assets {

Blowfish::Blowfish(std::span<const uint8_t> key) : p_(kBlowfishInitP), s_(kBlowfishInitS) {
  if (key.empty() || key.size() > kMaxKeyBytes)
    throw std::invalid_argument("blowfish: key must hold 1 to 56 bytes");
  size_t k = 0;
  for (auto& p : p_) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = (word << 8) | key[k];
      k = (k + 1) % key.size();
    }
    p ^= word;
  }
  uint32_t l = 0, r = 0;
  for (size_t i = 0; i < p_.size(); i += 2) {
    encrypt(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (size_t i = 0; i < box.size(); i += 2) {
      encrypt(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

void Blowfish::encrypt(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= p_[i];
    r ^= f(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[16];
  l ^= p_[17];
  left = l;
  right = r;
}

void Blowfish::decrypt(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 17; i > 1; --i) {
    l ^= p_[i];
    r ^= f(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

namespace {

uint32_t load_le(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void store_le(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

template <typename Op>
void each_block(std::span<uint8_t> data, Op op) {
  for (size_t i = 0; i + 8 <= data.size(); i += 8) {
    uint32_t l = load_le(&data[i]), r = load_le(&data[i + 4]);
    op(l, r);
    store_le(&data[i], l);
    store_le(&data[i + 4], r);
  }
}

}  // namespace

void Blowfish::encrypt_le(std::span<uint8_t> data) const {
  each_block(data, [this](uint32_t& l, uint32_t& r) { encrypt(l, r); });
}

void Blowfish::decrypt_le(std::span<uint8_t> data) const {
  each_block(data, [this](uint32_t& l, uint32_t& r) { decrypt(l, r); });
}

}  // namespace qv7assets
