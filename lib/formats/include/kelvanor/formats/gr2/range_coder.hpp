// The entropy decoder shared by the skinned-model sector codec and texture
// codec: a 31-bit arithmetic (range) decoder that reads its input bit by bit
// (`Decoder`), adaptive frequency models that learn their alphabet through an
// escape symbol (`Window`), and a plain reader of raw bits (`Reservoir`).
//
// Every width, rounding and update rule here is part of the stored format:
// a stream decodes to the same symbols only if these rules are followed bit
// for bit. An encoder pairs with this decoder by narrowing the same interval
// [low, high] for each (total, cum, freq) that `Decoder::commit` receives,
// and by keeping its own copy of each `Window`'s model.
//
// Bit stream: the bytes from a start position onward, each byte's bits taken
// from least to most significant; bytes are fetched four at a time as
// little-endian words, and at and beyond the end of the buffer the stream
// goes on with zero bits, so reading never fails by itself.
//
// Each decoder, reader and window belongs to one decode on one thread; the
// byte buffer is borrowed and must outlive them. Failures (an empty coding
// range, a model that runs out of slots) are `FormatError::DecompressionFailed`
// with a text starting "gr2: ", reported when they are reached.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::formats::gr2::range_coder {

// Raw bit reader: hands out the next n stream bits, the first in bit 0.
class Reservoir {
 public:
  // The stream starts at byte `start` of `bytes` (which may lie at or past
  // the end: the stream is then all zero bits).
  Reservoir(std::span<const std::uint8_t> bytes, std::uint64_t start)
      : bytes_(bytes), position_(start) {}

  // The next `n` stream bits (1 ≤ n ≤ 32), the first of them in bit 0.
  std::uint32_t pull(unsigned n) {
    if (count_ < n) {
      bits_ |= static_cast<std::uint64_t>(fetch()) << count_;
      count_ += 32;
    }
    const auto result = static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
    bits_ >>= n;
    count_ -= n;
    return result;
  }

  // Offset of the next word to fetch.
  [[nodiscard]] std::uint64_t position() const { return position_; }
  // Number of bits fetched but not yet handed out.
  [[nodiscard]] std::uint32_t buffered() const { return count_; }

 private:
  // The little-endian word at the current position (bytes past the end read
  // as 0); the position moves on by 4.
  std::uint32_t fetch();

  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
  std::uint64_t bits_ = 0;
  std::uint32_t count_ = 0;
};

// The arithmetic decoder: three 31-bit registers `low`, `high`, `value` and
// its own bit reader.
class Decoder {
 public:
  // Starts decoding the stream at byte `start`: `value` takes the first 31
  // stream bits (the first as bit 30), `low` = 0, `high` = 0x7FFFFFFF.
  Decoder(std::span<const std::uint8_t> bytes, std::uint64_t start);

  // The target for a total T ≥ 1: ((value − low + 1)·T − 1) / (high − low + 1),
  // the differences in 32 bits, the product and quotient in 64 bits. Below T
  // for every stream this decoder reads through its own models.
  [[nodiscard]] std::uint64_t target(std::uint32_t total) const;

  // Narrows the interval to the part [cum, cum + freq) of `total` and
  // renormalises. Fails only for total = 0.
  FormatResult<void> commit(std::uint32_t total, std::uint16_t cum, std::uint16_t freq);

  // A value coded uniformly in [0, total): the target t, then commit(total, t, 1).
  // Fails for total = 0.
  FormatResult<std::uint32_t> decode_commit(std::uint32_t total);

  [[nodiscard]] std::uint32_t low() const { return low_; }
  [[nodiscard]] std::uint32_t high() const { return high_; }
  [[nodiscard]] std::uint32_t value() const { return value_; }
  // Offset of the next stream word the decoder will fetch.
  [[nodiscard]] std::uint64_t position() const { return bits_.position(); }

 private:
  void renormalise();
  std::uint32_t next_bit() { return bits_.pull(1); }

  Reservoir bits_;
  std::uint32_t low_ = 0;
  std::uint32_t high_ = 0x7FFFFFFF;
  std::uint32_t value_ = 0;
};

// Escape sources of `Window::decode_symbol`: where the value of a symbol the
// window has not seen yet comes from.
struct UniformEscape {
  std::uint32_t range;  // a value coded uniformly in [0, range) by the decoder
};
struct RawEscape {
  Reservoir& reservoir;
  unsigned bits;  // that many raw bits from the reader
};

// Adaptive frequency model with an escape. Slot 0 is the escape and carries
// no value; slots 1 to `used` hold the symbols learnt so far. Logically both
// lists have (limit + 5) rounded down to a multiple of 4 entries; slots past
// `used` always have count 0.
class Window {
 public:
  explicit Window(std::uint16_t limit);

  // What `try_decode` found: a known symbol, or an escape naming the new,
  // still empty slot whose symbol the caller supplies.
  struct Decoded {
    bool escape = false;
    std::uint16_t symbol = 0;  // the known symbol (0 for an escape)
    std::uint32_t slot = 0;    // the slot decoded (the new slot for an escape)
  };

  FormatResult<Decoded> try_decode(Decoder& decoder);

  // A symbol; on an escape its value comes from the escape source, is learnt
  // into the new slot (low 16 bits) and returned.
  FormatResult<std::uint16_t> decode_symbol(Decoder& decoder, UniformEscape escape) {
    auto found = try_decode(decoder);
    if (!found) return tl::make_unexpected(std::move(found.error()));
    if (!found->escape) return found->symbol;
    auto value = decoder.decode_commit(escape.range);
    if (!value) return tl::make_unexpected(std::move(value.error()));
    return learn(found->slot, *value);
  }
  FormatResult<std::uint16_t> decode_symbol(Decoder& decoder, RawEscape escape) {
    auto found = try_decode(decoder);
    if (!found) return tl::make_unexpected(std::move(found.error()));
    if (!found->escape) return found->symbol;
    return learn(found->slot, escape.reservoir.pull(escape.bits));
  }

  // The model's state, for encoders' cross-checks and tests. Slots past
  // `used` read as symbol 0, count 0.
  [[nodiscard]] std::uint16_t symbol(std::size_t slot) const {
    return slot < slots_.size() ? slots_[slot].symbol : 0;
  }
  [[nodiscard]] std::uint16_t count(std::size_t slot) const {
    return slot < slots_.size() ? slots_[slot].count : 0;
  }
  [[nodiscard]] std::uint16_t total() const { return total_; }
  [[nodiscard]] std::uint16_t used() const { return used_; }
  [[nodiscard]] std::uint16_t threshold() const { return threshold_; }
  [[nodiscard]] std::uint16_t step() const { return step_; }
  [[nodiscard]] std::uint16_t limit() const { return limit_; }
  [[nodiscard]] std::uint8_t shift() const { return shift_; }
  // Number of entries of each list.
  [[nodiscard]] std::size_t capacity() const { return capacity_; }

  // Totals at or above this are rescaled before the next decode.
  static constexpr std::uint16_t kRescaleTotal = 16384;

 private:
  friend struct WindowTestAccess;

  struct Slot {
    std::uint16_t symbol = 0;
    std::uint16_t count = 0;
  };

  std::uint16_t learn(std::uint32_t slot, std::uint32_t value) {
    slots_[slot].symbol = static_cast<std::uint16_t>(value);
    return slots_[slot].symbol;
  }
  void set_parameters(std::uint32_t n);
  void rescale();

  // Only slots 0 to `used` are stored; the rest are all zero.
  std::vector<Slot> slots_;
  std::size_t capacity_ = 0;
  std::uint16_t total_ = 0;
  std::uint16_t used_ = 0;
  std::uint16_t threshold_ = 0;
  std::uint16_t step_ = 0;
  std::uint16_t limit_ = 0;
  std::uint8_t shift_ = 0;
};

// The shift of the groups a model of n ≥ 5 symbols uses when it rescales.
[[nodiscard]] std::uint8_t group_shift(std::uint32_t n);

}  // namespace kelvanor::formats::gr2::range_coder
