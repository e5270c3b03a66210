#include <kelvanor/formats/grf.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace kelvanor::formats::grf {
namespace grf_entry_table {
namespace {

// A record's head: its row and its name's length, then the name.
constexpr std::size_t kHeadBytes = 8;
constexpr std::size_t kRecordAlign = 4;

std::size_t record_bytes(std::size_t name_length) {
  return (kHeadBytes + name_length + kRecordAlign - 1) / kRecordAlign * kRecordAlign;
}

std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

// At most about four slots in ten in use keeps probes short; the margin
// over the rows keeps rebuilds rare when entries are removed and added in
// turn.
std::size_t slots_for(std::size_t rows) {
  return std::bit_ceil(std::max<std::size_t>(16, rows * 2 + rows / 2 + 16));
}

std::uint32_t read_u32(const char* at) {
  std::uint32_t v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

}  // namespace
}  // namespace grf_entry_table

namespace table = grf_entry_table;

std::uint64_t GrfTable::hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

std::string_view GrfTable::name_at(std::uint32_t record) const {
  const char* at = names_.data() + std::size_t{record} * table::kRecordAlign;
  return {at + table::kHeadBytes, table::read_u32(at + 4)};
}

std::uint32_t GrfTable::row_of(std::uint32_t record) const {
  return table::read_u32(names_.data() + std::size_t{record} * table::kRecordAlign);
}

std::uint32_t GrfTable::add_record(std::string_view name, std::uint32_t row) {
  const std::size_t at = names_.size();
  const std::size_t bytes = table::record_bytes(name.size());
  // Records are addressed in 4-byte units by 32 bits, short of the two
  // markers: 16 GiB of names, as far beyond any archive as a container's
  // own size limit.
  if (name.size() > 0xFFFFFFFFu || (at + bytes) / table::kRecordAlign >= kErased) {
    throw std::length_error("GrfTable: names too long");
  }
  names_.resize(at + bytes);
  char* out = names_.data() + at;
  const auto length = static_cast<std::uint32_t>(name.size());
  std::memcpy(out, &row, sizeof row);
  std::memcpy(out + 4, &length, sizeof length);
  if (!name.empty()) std::memcpy(out + table::kHeadBytes, name.data(), name.size());
  return static_cast<std::uint32_t>(at / table::kRecordAlign);
}

std::size_t GrfTable::probe(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = table::tag_of(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.record == kEmpty) return i;
    if (slot.tag == tag && slot.record != kErased && name_at(slot.record) == name) return i;
  }
}

const GrfEntry* GrfTable::find(std::string_view name, std::uint64_t hash) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[probe(name, hash)];
  return slot.record == kEmpty ? nullptr : &rows_[row_of(slot.record)].entry;
}

void GrfTable::place(std::uint64_t hash, std::uint32_t record) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].record != kEmpty) i = (i + 1) & mask;
  slots_[i] = Slot{table::tag_of(hash), record};
}

void GrfTable::rebuild(std::size_t capacity) {
  // Records of removed names are left behind: only the rows' move over.
  std::vector<char> old = std::move(names_);
  names_.clear();
  names_.reserve(old.size());
  slots_.assign(capacity, Slot{0, kEmpty});
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const char* at = old.data() + std::size_t{rows_[row].record} * table::kRecordAlign;
    const std::string_view name(at + table::kHeadBytes, table::read_u32(at + 4));
    const std::uint32_t record = add_record(name, static_cast<std::uint32_t>(row));
    rows_[row].record = record;
    place(hash(name), record);
  }
  used_slots_ = rows_.size();
}

void GrfTable::reserve(std::size_t entries, std::size_t name_bytes) {
  // The counts come from a file: a count its names could not fill (many
  // records of one short name, or none) reserves nothing, and the table
  // grows as it fills.
  constexpr std::size_t kIndexPerNameByte = 4;
  if (table::slots_for(entries) * sizeof(Slot) > name_bytes * kIndexPerNameByte) return;
  rows_.reserve(entries);
  if (table::slots_for(entries) > slots_.size()) rebuild(table::slots_for(entries));
  names_.reserve(names_.size() + name_bytes + entries * (table::kHeadBytes + table::kRecordAlign));
}

void GrfTable::insert_or_assign(std::string_view name, const GrfEntry& entry) {
  if ((used_slots_ + 1) * 2 > slots_.size()) rebuild(table::slots_for(rows_.size()));
  const std::uint64_t h = hash(name);
  Slot& slot = slots_[probe(name, h)];
  if (slot.record != kEmpty) {
    rows_[row_of(slot.record)].entry = entry;
    return;
  }
  if (rows_.size() >= kErased) throw std::length_error("GrfTable: too many rows");
  const auto row = static_cast<std::uint32_t>(rows_.size());
  const std::uint32_t record = add_record(name, row);
  slot = Slot{table::tag_of(h), record};
  rows_.push_back(RowData{entry, record});
  ++used_slots_;
}

bool GrfTable::erase(std::string_view name) {
  if (slots_.empty()) return false;
  const std::size_t at = probe(name, hash(name));
  if (slots_[at].record == kEmpty) return false;
  const std::uint32_t row = row_of(slots_[at].record);
  slots_[at].record = kErased;
  // The last row moves into the freed row; its record follows it.
  const auto last = static_cast<std::uint32_t>(rows_.size() - 1);
  if (row != last) {
    rows_[row] = rows_[last];
    std::memcpy(names_.data() + std::size_t{rows_[row].record} * table::kRecordAlign, &row,
                sizeof row);
  }
  rows_.pop_back();
  return true;
}

}  // namespace kelvanor::formats::grf
