// Test-side encoder for the skinned-model entropy coder: a raw bit writer, a
// 31-bit arithmetic encoder and an encoder-side copy of the adaptive
// frequency model with escape. It shares no code with the decoder, so that
// a round trip through both catches a mistake that an encoder derived from
// the decoder would simply mirror.
//
// Test-only; not thread-safe. Misuse (a value the model cannot code, an
// empty range) throws std::invalid_argument: the caller built a stream the
// format cannot express.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvanor::test_support::gr2 {

// Bits in stream order, packed from the least significant bit of each byte.
class BitWriter {
 public:
  // The low `n` bits of `value` (0 ≤ n ≤ 32), bit 0 first.
  void put(std::uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i) put_bit(((value >> i) & 1U) != 0);
  }
  void put_bit(bool bit) {
    if (bits_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1U << (bits_ % 8)));
    ++bits_;
  }
  [[nodiscard]] std::size_t bit_count() const { return bits_; }
  // The bits so far, the last byte padded with zero bits.
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t bits_ = 0;
};

// Arithmetic encoder over the 31-bit interval [low, high]. Each `encode`
// narrows the interval exactly as the decoder's commit does; settled top
// bits go out at once, and straddling steps (the interval around the
// middle) are counted and resolved by the next settled bit.
class RangeEncoder {
 public:
  static constexpr std::uint32_t kTop = 0x40000000U;   // bit 30
  static constexpr std::uint32_t kNext = 0x20000000U;  // bit 29
  static constexpr std::uint32_t kMask = 0x7FFFFFFFU;

  // Codes the part [cum, cum + freq) of `total`. The decoder takes cum and
  // freq as 16-bit values, so both must be below 65536.
  void encode(std::uint32_t total, std::uint32_t cum, std::uint32_t freq) {
    if (total == 0 || freq == 0 || cum > 0xFFFF || freq > 0xFFFF ||
        std::uint64_t{cum} + freq > total) {
      throw std::invalid_argument("range encoder: bad interval " + std::to_string(cum) + "+" +
                                  std::to_string(freq) + " of " + std::to_string(total));
    }
    const std::uint64_t range = std::uint64_t{high_ - low_} + 1;
    const auto new_high =
        static_cast<std::uint32_t>(low_ + range * (std::uint64_t{cum} + freq) / total - 1);
    const auto new_low = static_cast<std::uint32_t>(low_ + range * cum / total);
    low_ = new_low;
    high_ = new_high;
    for (;;) {
      if (((low_ ^ high_) & kTop) == 0) {
        const bool bit = (low_ & kTop) != 0;
        emit(bit);
        for (; pending_ > 0; --pending_) emit(!bit);
        low_ = (low_ << 1) & kMask;
        high_ = ((high_ << 1) | 1U) & kMask;
      } else if ((low_ & kNext) != 0 && (high_ & kNext) == 0) {
        ++pending_;
        low_ = (low_ - kNext) << 1;
        high_ = ((high_ - kNext) << 1) | 1U;
      } else {
        break;
      }
    }
  }

  // A value coded uniformly in [0, range).
  void encode_uniform(std::uint32_t range, std::uint32_t value) {
    if (value >= range) {
      throw std::invalid_argument("range encoder: uniform value " + std::to_string(value) +
                                  " outside [0, " + std::to_string(range) + ")");
    }
    encode(range, value, 1);
  }

  // Ends the stream so that it decodes the same whatever bits follow it (the
  // decoder reads on into whatever lies behind the stream): two more bits
  // pin the decoder's value to a quarter that lies wholly inside [low, high].
  [[nodiscard]] std::vector<std::uint8_t> finish() {
    ++pending_;
    const bool bit = (low_ & kNext) != 0;
    emit(bit);
    for (; pending_ > 0; --pending_) emit(!bit);
    return out_.bytes();
  }

  [[nodiscard]] std::size_t bit_count() const { return out_.bit_count(); }

 private:
  void emit(bool bit) { out_.put_bit(bit); }

  BitWriter out_;
  std::uint32_t low_ = 0;
  std::uint32_t high_ = kMask;
  std::uint64_t pending_ = 0;
};

// Encoder-side copy of the adaptive model. It learns exactly as the decoder's
// model does, so both agree on every total, cumulative count and frequency.
class ModelEncoder {
 public:
  explicit ModelEncoder(std::uint16_t limit)
      : symbols_(entries_for(limit), 0), counts_(entries_for(limit), 0), limit_(limit) {
    counts_[0] = 3;
    total_ = 3;
    set_parameters(limit);
  }

  // Whether `value` can be coded now: it is known, or the escape is open
  // and a free slot remains for it.
  [[nodiscard]] bool can_code(std::uint16_t value) {
    settle();
    return slot_of(value) != 0 || escape_open();
  }
  [[nodiscard]] bool knows(std::uint16_t value) {
    settle();
    return slot_of(value) != 0;
  }
  [[nodiscard]] bool escape_open() {
    settle();
    return counts_[0] != 0 && std::size_t{used_} + 1 < symbols_.size();
  }

  // Codes `value`; returns true when it was escaped, in which case the caller
  // must code its value right after (uniformly or as raw bits, as the format
  // says) and the model has already learnt it.
  bool encode(RangeEncoder& encoder, std::uint16_t value) {
    settle();
    std::size_t slot = slot_of(value);
    if (slot == 0 && !escape_open()) {
      throw std::invalid_argument("model: cannot code symbol " + std::to_string(value));
    }
    std::uint32_t cum = 0;
    for (std::size_t i = 0; i < slot; ++i) cum += counts_[i];
    encoder.encode(total_, cum, counts_[slot]);
    ++counts_[slot];
    if (slot != 0) {
      ++total_;
      return false;
    }
    ++used_;
    symbols_[used_] = value;
    counts_[used_] = static_cast<std::uint16_t>(counts_[used_] + 2);
    total_ = static_cast<std::uint16_t>(total_ + 3);
    if (used_ == limit_) {
      total_ = static_cast<std::uint16_t>(total_ - counts_[0]);
      counts_[0] = 0;
    }
    return true;
  }

  [[nodiscard]] std::uint16_t total() const { return total_; }
  [[nodiscard]] std::uint16_t used() const { return used_; }
  [[nodiscard]] std::uint16_t symbol(std::size_t slot) const { return symbols_.at(slot); }
  [[nodiscard]] std::uint16_t count(std::size_t slot) const { return counts_.at(slot); }
  [[nodiscard]] std::uint8_t shift() const { return shift_; }
  [[nodiscard]] std::uint16_t step() const { return step_; }
  [[nodiscard]] std::uint16_t threshold() const { return threshold_; }
  [[nodiscard]] std::size_t entries() const { return symbols_.size(); }
  // How often the model has rescaled: lets a test prove it reached that path.
  [[nodiscard]] std::size_t rescales() const { return rescales_; }

  // The group shift of a model of n ≥ 5 symbols.
  static std::uint8_t group_shift(std::uint32_t n) {
    std::uint64_t best = 0xFFFFFFFFULL;
    std::uint8_t h = 0;
    for (unsigned i = 0; i < 16; ++i) {
      const std::uint64_t p = std::uint64_t{1} << i;
      const std::uint64_t taken = std::uint64_t{std::min<std::uint32_t>(n >> i, 15)} << i;
      const std::uint64_t m = std::max<std::uint64_t>(p, std::uint64_t{n} + 1 - taken);
      if (m < best) {
        h = static_cast<std::uint8_t>(i);
        best = m;
      }
      if (p > std::uint64_t{n} + 1) break;
    }
    return h;
  }

  static std::size_t entries_for(std::uint16_t limit) { return (std::size_t{limit} + 5) & ~3U; }

 private:
  // The decoder rescales at the start of a decode once the total reaches
  // 16384; doing it before the encoder inspects the model is the same, as
  // nothing else touches the model in between.
  void settle() {
    if (total_ >= 16384) rescale();
  }

  [[nodiscard]] std::size_t slot_of(std::uint16_t value) const {
    for (std::size_t i = 1; i <= used_; ++i) {
      if (symbols_[i] == value) return i;
    }
    return 0;
  }

  void set_parameters(std::uint32_t n) {
    if (n < 5) {
      shift_ = 15;
      step_ = 0;
      threshold_ = 0;
    } else {
      shift_ = group_shift(n);
      step_ = static_cast<std::uint16_t>(1U << shift_);
      threshold_ = static_cast<std::uint16_t>((15U << shift_) & 0xFFFFU);
    }
  }

  void rescale() {
    ++rescales_;
    set_parameters(used_);
    counts_[0] = static_cast<std::uint16_t>(counts_[0] >> 1);
    std::uint16_t best = 0;
    std::size_t best_slot = 0;
    std::size_t j = 1;
    bool stop = false;
    while (!stop && j <= used_) {
      while (counts_[j] < 2) {
        if (j == used_) {
          counts_[j] = 0;
          --used_;
          stop = true;
          break;
        }
        counts_[j] = counts_[used_];
        symbols_[j] = symbols_[used_];
        counts_[used_] = 0;
        --used_;
      }
      if (stop) break;
      counts_[j] = static_cast<std::uint16_t>(counts_[j] >> 1);
      if (counts_[j] > best) {
        best = counts_[j];
        best_slot = j;
      }
      ++j;
    }
    if (best > 0) {
      std::size_t home =
          used_ >= threshold_ ? threshold_ : (std::size_t{used_} >> shift_) << shift_;
      if (home == 0) home = 1;
      if (best_slot != home) {
        std::swap(counts_[home], counts_[best_slot]);
        std::swap(symbols_[home], symbols_[best_slot]);
      }
    }
    if (used_ != limit_ && counts_[0] == 0) counts_[0] = 2;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i <= used_; ++i) sum += counts_[i];
    total_ = static_cast<std::uint16_t>(sum);
  }

  std::vector<std::uint16_t> symbols_;
  std::vector<std::uint16_t> counts_;
  std::uint16_t total_ = 0;
  std::uint16_t used_ = 0;
  std::uint16_t threshold_ = 0;
  std::uint16_t step_ = 0;
  std::uint16_t limit_ = 0;
  std::uint8_t shift_ = 0;
  std::size_t rescales_ = 0;
};

}  // namespace kelvanor::test_support::gr2
