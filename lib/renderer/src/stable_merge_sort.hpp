// The one stable sort of draw lists whose depth keys may be NaN: a
// comparator that treats NaN as equal to everything is not a strict weak
// order, which `std::stable_sort` requires (undefined behaviour otherwise).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kelvanor::renderer {

// Bottom-up merge sort: an element of the right run moves ahead of the left
// one only when `before(right, left)`, so elements that compare equal (or
// incomparable) keep their order.
template <typename T, typename Before>
void stable_merge_sort(std::vector<T>& items, Before before) {
  if (items.size() < 2) return;
  std::vector<T> scratch(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
      const auto mid = std::min(lo + width, items.size());
      const auto hi = std::min(lo + 2 * width, items.size());
      auto left = lo;
      auto right = mid;
      auto out = lo;
      while (left < mid && right < hi) {
        if (before(items[right], items[left])) {
          scratch[out++] = items[right++];
        } else {
          scratch[out++] = items[left++];
        }
      }
      while (left < mid) scratch[out++] = items[left++];
      while (right < hi) scratch[out++] = items[right++];
    }
    items.swap(scratch);
  }
}

}  // namespace kelvanor::renderer
