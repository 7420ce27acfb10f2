// Where a member lies in a record's save encoding, found by changing it in a default record.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "engine/save/archive.h"

namespace qv7engine::testing {

// The offset of the first byte a change to a default record moves: where the changed member
// starts in the save encoding when the change alters the member's first byte.
template <class T>
std::size_t first_changed_byte(const std::function<void(T&)>& change) {
  T changed{};
  change(changed);
  const save::Bytes a = save::to_bytes(T{});
  const save::Bytes b = save::to_bytes(changed);
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return i;
  ADD_FAILURE() << "the change moved no byte";
  return 0;
}

}  // namespace qv7engine::testing
