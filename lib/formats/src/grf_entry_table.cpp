#include <kelvanor/formats/grf.hpp>

#include <bit>

namespace kelvanor::formats::grf {
namespace {

std::uint64_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

std::size_t GrfTable::probe(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.row == kEmpty) return i;
    if (slot.row != kErased && slot.hash == hash && slot.key_length == name.size() &&
        name.compare(0, name.size(), names_.data() + slot.key_offset, slot.key_length) == 0) {
      return i;
    }
  }
}

const GrfEntry* GrfTable::find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[probe(name, hash_of(name))];
  return slot.row == kEmpty ? nullptr : &rows_[slot.row].second;
}

void GrfTable::rebuild(std::size_t capacity) {
  slots_.assign(capacity, Slot{0, 0, 0, kEmpty});
  names_.clear();
  const std::size_t mask = capacity - 1;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::string& name = rows_[row].first;
    const std::uint64_t hash = hash_of(name);
    std::size_t i = hash & mask;
    while (slots_[i].row != kEmpty) i = (i + 1) & mask;
    slots_[i] = Slot{hash, names_.size(), static_cast<std::uint32_t>(name.size()),
                     static_cast<std::uint32_t>(row)};
    names_ += name;
  }
  used_slots_ = rows_.size();
}

void GrfTable::insert_or_assign(std::string name, const GrfEntry& entry) {
  // At most half the slots in use keeps probes short; the margin over the
  // rows keeps rebuilds rare when entries are removed and added in turn.
  if ((used_slots_ + 1) * 2 > slots_.size()) {
    const std::size_t rows = rows_.size();
    rebuild(std::bit_ceil(std::max<std::size_t>(16, rows * 2 + rows / 2 + 16)));
  }
  const std::uint64_t hash = hash_of(name);
  const std::size_t at = probe(name, hash);
  Slot& slot = slots_[at];
  if (slot.row != kEmpty) {
    rows_[slot.row].second = entry;
    return;
  }
  slot = Slot{hash, names_.size(), static_cast<std::uint32_t>(name.size()),
              static_cast<std::uint32_t>(rows_.size())};
  names_ += name;
  rows_.emplace_back(std::move(name), entry);
  ++used_slots_;
}

bool GrfTable::erase(std::string_view name) {
  if (slots_.empty()) return false;
  const std::size_t at = probe(name, hash_of(name));
  if (slots_[at].row == kEmpty) return false;
  const std::uint32_t row = slots_[at].row;
  slots_[at].row = kErased;
  // The last row moves into the freed row; its slot follows it.
  const std::uint32_t last = static_cast<std::uint32_t>(rows_.size() - 1);
  if (row != last) {
    const std::size_t moved = probe(rows_[last].first, hash_of(rows_[last].first));
    slots_[moved].row = row;
    rows_[row] = std::move(rows_[last]);
  }
  rows_.pop_back();
  return true;
}

}  // namespace kelvanor::formats::grf
