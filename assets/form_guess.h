// Tells, from a stream's first instructions, whether the LZ decoders' branches on instruction
// form will be predicted. Each decoder has two ways through an ordinary instruction: one that
// branches on its form, which runs at the speed of the dependency from one instruction to the
// next when the processor predicts the branches and loses a pipeline's worth on every miss, and
// one by tables, which never misses but is always as slow as two dependent loads. Data made of
// records (a map's cells) repeats its pattern of forms and goes the first way at twice the
// speed; data with short instructions in no pattern (a program) goes the second way at one and
// a half times the speed. Output is the same either way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7assets {

// The two ways through a decoder's ordinary instructions.
enum class LzWay { kBranches, kTables };

// Guesses the top four bits of each instruction's first byte, which decide the branches the
// decoder takes (the form, and the class of its count), from those of the three instructions
// before it, as a predictor that learns patterns does, and counts the misses.
class FormGuess {
 public:
  // Instructions looked at, at most; below the least, the branches are kept.
  static constexpr size_t kSample = 256;
  static constexpr size_t kLeastSample = 128;
  // Streams shorter than this are not looked at: the look would cost more than it could save.
  static constexpr size_t kLeastOutput = 16 << 10;

  // Whether a stream packed from `out` bytes to `in` is worth a look. One packed to under 30%
  // is made of long matches and one packed to over 85% of long literal runs: both spend their
  // time copying, and keep the branches without the cost of a look.
  static bool worth_a_look(size_t in, size_t out) {
    return out >= kLeastOutput && in * 10 >= out * 3 && in * 20 <= out * 17;
  }

  void see(uint8_t first_byte, size_t bytes_out) {
    const uint8_t symbol = first_byte >> 4;
    const size_t slot = (history_ ^ history_ >> kSlotBits) & (kSlots - 1);
    misses_ += guess_[slot] != symbol;
    guess_[slot] = symbol;
    history_ = (history_ << 4 | symbol) & kHistoryMask;
    bytes_ += bytes_out;
    ++count_;
  }
  size_t count() const { return count_; }
  // Whether the sample already writes more than irregular() allows for a whole one.
  bool decided() const { return bytes_ > kSample * kMostBytesEach; }

  // Whether the table way pays: at least 35% of the guesses miss, and an instruction writes at
  // most 20 bytes on average (longer ones spend their time copying, not choosing). Records
  // such as a map's cells miss under 30%, a program's code over 40%.
  bool irregular() const {
    return count_ >= kLeastSample && misses_ * 20 >= count_ * 7 && bytes_ <= count_ * kMostBytesEach;
  }

 private:
  static constexpr size_t kMostBytesEach = 20;
  static constexpr size_t kSlotBits = 10;
  static constexpr size_t kSlots = size_t(1) << kSlotBits;
  static constexpr size_t kHistoryMask = 0xfff;  // three symbols

  uint8_t guess_[kSlots] = {};
  size_t history_ = 0;
  size_t misses_ = 0;
  size_t bytes_ = 0;
  size_t count_ = 0;
};

// The way for a stream, given the decoder's walk over its first instructions.
inline LzWay way_for(const uint8_t* src, size_t src_size, size_t dst_size,
                     bool (*forms_irregular)(const uint8_t* src, size_t src_size)) {
  return FormGuess::worth_a_look(src_size, dst_size) && forms_irregular(src, src_size) ? LzWay::kTables
                                                                                       : LzWay::kBranches;
}

}  // namespace qv7assets
