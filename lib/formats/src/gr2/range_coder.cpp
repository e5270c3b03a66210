#include <kelvanor/formats/gr2/range_coder.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::formats::gr2::range_coder {
namespace {

constexpr std::uint32_t kMask31 = 0x7FFFFFFF;
constexpr std::uint32_t kBit30 = 0x40000000;
constexpr std::uint32_t kBit29 = 0x20000000;

constexpr std::array<std::uint8_t, 256> make_reversed_bytes() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = 0;
    for (unsigned b = 0; b < 8; ++b) r |= ((i >> b) & 1U) << (7 - b);
    table[i] = static_cast<std::uint8_t>(r);
  }
  return table;
}
constexpr auto kReversedBytes = make_reversed_bytes();

FormatError empty_range() { return FormatError::decompression_failed("gr2: empty coding range"); }
FormatError lost_sync() {
  return FormatError::decompression_failed("gr2: range decoder lost sync");
}

}  // namespace

std::uint32_t Reservoir::fetch() {
  std::uint32_t word = 0;
  const auto size = bytes_.size();
  if (position_ < size) {
    const auto available = std::min<std::uint64_t>(4, size - position_);
    const auto* p = bytes_.data() + position_;
    for (std::uint64_t i = 0; i < available; ++i)
      word |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  }
  // Saturate rather than wrap: a start near the top of the range stays past the end.
  position_ = position_ > UINT64_MAX - 4 ? UINT64_MAX : position_ + 4;
  return word;
}

Decoder::Decoder(std::span<const std::uint8_t> bytes, std::uint64_t start) : bits_(bytes, start) {
  // The first stream bit becomes the most significant of the 31.
  const std::uint32_t first = bits_.pull(31);
  std::uint32_t value = 0;
  for (unsigned i = 0; i < 31; ++i) value = (value << 1) | ((first >> i) & 1U);
  value_ = value;
}

std::uint64_t Decoder::target(std::uint32_t total) const {
  const std::uint32_t offset = value_ - low_ + 1;
  const std::uint32_t range = high_ - low_ + 1;
  return (static_cast<std::uint64_t>(offset) * total - 1) / range;
}

FormatResult<void> Decoder::commit(std::uint32_t total, std::uint16_t cum, std::uint16_t freq) {
  if (total == 0) return tl::make_unexpected(empty_range());
  const std::uint64_t range = static_cast<std::uint32_t>(high_ - low_ + 1);
  const auto upper = static_cast<std::uint32_t>(range * (std::uint64_t{cum} + freq) / total);
  const auto lower = static_cast<std::uint32_t>(range * cum / total);
  high_ = low_ + upper - 1;
  low_ = low_ + lower;
  renormalise();
  return {};
}

FormatResult<std::uint32_t> Decoder::decode_commit(std::uint32_t total) {
  if (total == 0) return tl::make_unexpected(empty_range());
  const std::uint64_t t = target(total);
  // Only a decoder driven with inconsistent cum/freq values gets here.
  if (t >= total) return tl::make_unexpected(lost_sync());
  auto done = commit(total, static_cast<std::uint16_t>(t), 1);
  if (!done) return tl::make_unexpected(std::move(done.error()));
  return static_cast<std::uint32_t>(t);
}

void Decoder::renormalise() {
  // Keep the registers to 31 bits even if a caller committed an empty part.
  low_ &= kMask31;
  high_ &= kMask31;
  // While the top bits of low and high agree they are settled: shift them
  // out, eight and four at a time where possible, then bit by bit.
  while (((low_ ^ high_) & 0x7F800000U) == 0) {
    low_ = (low_ << 8) & kMask31;
    high_ = ((high_ << 8) | 0xFFU) & kMask31;
    value_ = ((value_ << 8) | kReversedBytes[bits_.pull(8)]) & kMask31;
  }
  while (((low_ ^ high_) & 0x78000000U) == 0) {
    low_ = (low_ << 4) & kMask31;
    high_ = ((high_ << 4) | 0xFU) & kMask31;
    value_ = ((value_ << 4) | (kReversedBytes[bits_.pull(4)] >> 4)) & kMask31;
  }
  while (((low_ ^ high_) & kBit30) == 0) {
    low_ = (low_ << 1) & kMask31;
    high_ = ((high_ << 1) | 1U) & kMask31;
    value_ = ((value_ << 1) | next_bit()) & kMask31;
  }
  // The interval straddles the middle closely: drop the second bit.
  while ((low_ & kBit29) != 0 && (high_ & kBit29) == 0) {
    low_ = (low_ << 1) & 0x3FFFFFFFU;
    high_ = ((high_ << 1) + 1U + kBit30) & kMask31;
    value_ = (((value_ << 1) | next_bit()) & kMask31) ^ kBit30;
  }
}

std::uint8_t group_shift(std::uint32_t n) {
  std::uint64_t best = UINT32_MAX;
  std::uint8_t h = 0;
  for (unsigned i = 0; i < 16; ++i) {
    const std::uint64_t unit = std::uint64_t{1} << i;
    const std::uint64_t covered = std::min<std::uint64_t>(n >> i, 15) << i;
    const std::uint64_t rest = std::uint64_t{n} + 1 - covered;
    const std::uint64_t m = std::max(unit, rest);
    if (m < best) h = static_cast<std::uint8_t>(i);
    best = std::min(best, m);
    if (unit > std::uint64_t{n} + 1) break;
  }
  return h;
}

Window::Window(std::uint16_t limit)
    : capacity_((static_cast<std::size_t>(limit) + 5) / 4 * 4), total_(3), limit_(limit) {
  slots_.reserve(std::min<std::size_t>(capacity_, 16));
  slots_.push_back(Slot{0, 3});
  set_parameters(limit);
}

void Window::set_parameters(std::uint32_t n) {
  if (n < 5) {
    shift_ = 15;
    step_ = 0;
    threshold_ = 0;
    return;
  }
  shift_ = group_shift(n);
  step_ = static_cast<std::uint16_t>(1U << shift_);
  threshold_ = static_cast<std::uint16_t>(15U << shift_);
}

FormatResult<Window::Decoded> Window::try_decode(Decoder& decoder) {
  if (total_ >= kRescaleTotal) rescale();
  if (total_ == 0) return tl::make_unexpected(empty_range());
  const std::uint64_t t = decoder.target(total_);

  std::uint32_t cum = 0;
  std::size_t s = 0;
  const std::size_t live = slots_.size();
  for (; s < live; ++s) {
    const std::uint32_t next = cum + slots_[s].count;
    if (next > t) break;
    cum = next;
  }
  if (s == live) return tl::make_unexpected(lost_sync());

  auto done = decoder.commit(total_, static_cast<std::uint16_t>(cum), slots_[s].count);
  if (!done) return tl::make_unexpected(std::move(done.error()));
  ++slots_[s].count;

  if (s != 0) {
    ++total_;
    return Decoded{false, slots_[s].symbol, static_cast<std::uint32_t>(s)};
  }

  // Escape: open the next slot. A model that never disables its escape
  // (limit 0) runs out of slots here.
  if (static_cast<std::size_t>(used_) + 1 >= capacity_) {
    return tl::make_unexpected(
        FormatError::decompression_failed("gr2: adaptive model has no free slot"));
  }
  ++used_;
  slots_.push_back(Slot{0, 2});
  total_ = static_cast<std::uint16_t>(total_ + 3);
  if (used_ == limit_) {
    total_ = static_cast<std::uint16_t>(total_ - slots_[0].count);
    slots_[0].count = 0;
  }
  return Decoded{true, 0, used_};
}

void Window::rescale() {
  set_parameters(used_);
  slots_[0].count = static_cast<std::uint16_t>(slots_[0].count >> 1);

  // Halve the live counts, dropping symbols seen only once (the last live
  // slot moves into the gap), and note the strongest symbol.
  std::uint16_t best = 0;
  std::size_t best_slot = 0;
  std::size_t j = 1;
  bool finished = false;
  while (!finished && j <= used_) {
    while (slots_[j].count < 2) {
      if (j == used_) {
        slots_[j].count = 0;
        --used_;
        finished = true;
        break;
      }
      slots_[j] = slots_[used_];
      slots_[used_].count = 0;
      --used_;
    }
    if (finished) break;
    slots_[j].count = static_cast<std::uint16_t>(slots_[j].count >> 1);
    if (slots_[j].count > best) {
      best = slots_[j].count;
      best_slot = j;
    }
    ++j;
  }
  slots_.resize(static_cast<std::size_t>(used_) + 1);

  // The strongest symbol moves to the head of its group, where the scan
  // reaches it soonest.
  if (best > 0) {
    std::size_t home =
        used_ >= threshold_ ? threshold_ : static_cast<std::size_t>((used_ >> shift_) << shift_);
    if (home == 0) home = 1;
    if (best_slot != home) std::swap(slots_[home], slots_[best_slot]);
  }

  if (used_ != limit_ && slots_[0].count == 0) slots_[0].count = 2;

  std::uint32_t sum = 0;
  for (const auto& slot : slots_) sum += slot.count;
  total_ = static_cast<std::uint16_t>(sum);
}

}  // namespace kelvanor::formats::gr2::range_coder
