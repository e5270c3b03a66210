// A folder's listing read one name at a time, "." and ".." left out. A read
// that fails names nothing and the listing goes on after it, so that one
// item that cannot be read costs that item alone; a listing whose reads
// keep failing is given up after a bounded number in a row.
// Threads: any; one listing is read by one thread. Failure: a folder that
// cannot be listed gives no reader; a given-up listing says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::common::folder {

// One read of a folder's listing.
struct ReadStep {
  enum class Kind : std::uint8_t { Name, Failed, End };
  Kind kind = Kind::End;
  std::string name;  // the item's name in its folder (`Name` only)
};

// The raw reads of a listing, each a name, a failure or the end.
class Reader {
 public:
  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  virtual ~Reader() = default;
  virtual ReadStep read() = 0;
};

// The file system's listing of `folder`; none when it cannot be listed.
[[nodiscard]] std::unique_ptr<Reader> open_reader(const std::filesystem::path& folder);

// Failed reads in a row after which a listing is given up: one whose reads
// keep failing would otherwise never end.
inline constexpr std::size_t kMaxFailedReads = 16;

// The names of a listing, failed reads skipped.
class Listing {
 public:
  explicit Listing(std::unique_ptr<Reader> reader, std::size_t max_failed_reads = kMaxFailedReads)
      : reader_(std::move(reader)), max_failed_reads_(max_failed_reads) {}

  // The next name; none at the end, or once `max_failed_reads` reads in a
  // row have failed.
  std::optional<std::string> next();
  // Whether the listing ended on failed reads rather than at its end.
  [[nodiscard]] bool gave_up() const { return gave_up_; }

 private:
  std::unique_ptr<Reader> reader_;
  std::size_t max_failed_reads_;
  bool gave_up_ = false;
};

}  // namespace kelvanor::common::folder
