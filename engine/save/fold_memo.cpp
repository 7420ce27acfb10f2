#include "engine/save/fold_memo.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "engine/save/archive.h"

namespace qv7engine::save {

namespace {

// A table costs about a hundred folds of its run: it is made only for a run that stayed the
// same this many hashes, so that one changing now and then costs at most about twice its folds.
constexpr std::uint32_t kFoldMemoSameBeforeTable = 128;
// Enough for the runs of several Worlds hashed in turn.
constexpr std::size_t kFoldMemoRuns = 160;

struct FoldMemoPrint {
  std::uint64_t a = 0, b = 0;
  bool operator==(const FoldMemoPrint&) const = default;
};

// Where a run is met and when it was last; kept apart from the runs' tables, so that finding a
// run reads a few lines instead of one line of each 2 KB table.
struct FoldMemoKey {
  const void* at = nullptr;
  std::size_t bytes = 0;
  unsigned element = 0;
  bool is_signed = false;
  std::uint64_t used = 0;
};

struct FoldMemoRun {
  FoldMemoPrint print;     // of the run as last met
  std::uint32_t same = 0;  // hashes it stayed the same since
  bool made = false;
  std::uint64_t power = 1;
  std::array<std::uint64_t, 256> from_low{};
};

struct FoldMemo {
  std::mutex lock;
  std::array<FoldMemoKey, kFoldMemoRuns> keys;
  std::array<FoldMemoRun, kFoldMemoRuns> runs;
  std::uint64_t clock = 0;
};

FoldMemo g_fold_memo;

std::uint64_t fold_memo_mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}

// Four independent chains over the run's words, so that the print costs little beside a fold;
// each step is a bijection of its chain, and the chains end mixed into two words.
FoldMemoPrint fold_memo_print(const std::uint8_t* p, std::size_t n) {
  constexpr std::uint64_t kMul[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                     0xD6E8FEB86659FD93ull};
  std::uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      std::memcpy(&w, p + i + 8 * k, 8);
      lane[k] = std::rotl(lane[k] ^ (w * kMul[k]), 29) * kMul[(k + 1) % 4];
    }
  for (int k = 0; i < n; i += 8, k = (k + 1) % 4) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, std::min<std::size_t>(8, n - i));
    lane[k] = std::rotl(lane[k] ^ (w * kMul[k]), 29) * kMul[(k + 1) % 4];
  }
  FoldMemoPrint print;
  print.a = fold_memo_mix(lane[0] ^ std::rotl(lane[1], 21) ^ n);
  print.b = fold_memo_mix(lane[2] ^ std::rotl(lane[3], 43) ^ fold_memo_mix(lane[0] + lane[1]));
  return print;
}

std::uint64_t fold_memo_word(const std::uint8_t* b, unsigned element, bool is_signed) {
  switch (element) {
    case 1: return is_signed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(*b))) : *b;
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, b, 2);
      return is_signed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(v))) : v;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, b, 4);
      return is_signed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(v))) : v;
    }
    default: {
      std::uint64_t v;
      std::memcpy(&v, b, 8);
      return v;
    }
  }
}

// The table of the bytes the hasher folds for the run: as they are, or each integer's word.
void fold_memo_table(const std::uint8_t* p, const FoldMemoKey& k, FoldMemoRun& r) {
  FoldLanes lanes;
  if (k.element == 0) {
    for (std::size_t i = 0; i < k.bytes; ++i) lanes.byte(p[i]);
  } else {
    for (std::size_t i = 0; i + k.element <= k.bytes; i += k.element) {
      const std::uint64_t v = fold_memo_word(p + i, k.element, k.is_signed);
      for (int b = 0; b < 8; ++b) lanes.byte(static_cast<std::uint8_t>(v >> (8 * b)));
    }
  }
  lanes.finish(r.power, r.from_low);
}

}  // namespace

FoldLanes::FoldLanes() {
  for (std::size_t l = 0; l < h_.size(); ++l) h_[l] = l;
}

void FoldLanes::settle() {
  if (zeros_ == 0) return;
  const std::uint64_t m = fnv_prime_power(zeros_);
  for (std::uint64_t& x : h_) x *= m;
  zeros_ = 0;
}

void FoldLanes::byte(std::uint8_t b) {
  ++count_;
  if (b == 0) {
    ++zeros_;
    return;
  }
  settle();
  for (std::uint64_t& x : h_) x = (x ^ b) * kFnvPrime;
}

void FoldLanes::finish(std::uint64_t& power, std::array<std::uint64_t, 256>& from_low) {
  settle();
  power = fnv_prime_power(count_);
  from_low = h_;
}

bool fold_memo(const void* p, std::size_t bytes, unsigned element, bool is_signed, std::uint64_t& state) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  const FoldMemoPrint print = fold_memo_print(b, bytes);
  FoldMemo& m = g_fold_memo;
  const std::lock_guard<std::mutex> hold(m.lock);
  ++m.clock;
  std::size_t found = kFoldMemoRuns, oldest = 0;
  for (std::size_t i = 0; i < kFoldMemoRuns; ++i) {
    const FoldMemoKey& k = m.keys[i];
    if (k.at == p && k.bytes == bytes && k.element == element && k.is_signed == is_signed) {
      found = i;
      break;
    }
    if (k.used < m.keys[oldest].used) oldest = i;
  }
  if (found < kFoldMemoRuns && m.runs[found].print == print) {
    FoldMemoRun& run = m.runs[found];
    m.keys[found].used = m.clock;
    if (!run.made) {
      if (++run.same < kFoldMemoSameBeforeTable) return false;
      fold_memo_table(b, m.keys[found], run);
      run.made = true;
    }
    state = (state & ~std::uint64_t{0xFF}) * run.power + run.from_low[state & 0xFF];
    return true;
  }
  const std::size_t slot = found < kFoldMemoRuns ? found : oldest;
  m.keys[slot] = FoldMemoKey{p, bytes, element, is_signed, m.clock};
  FoldMemoRun& run = m.runs[slot];
  run.print = print;
  run.same = 0;
  run.made = false;
  return false;
}

}  // namespace qv7engine::save
