#include <merovance/file_ops.hpp>

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>

namespace merovance {
namespace file_ops {

// Link failures that mean the file system cannot give a file a second name,
// rather than that something went wrong.
bool links_impossible(const std::error_code& ec) {
  return ec == std::errc::operation_not_permitted || ec == std::errc::cross_device_link ||
         ec == std::errc::too_many_links || ec == std::errc::operation_not_supported ||
         ec == std::errc::function_not_supported;
}

}  // namespace file_ops

std::error_code FileOps::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec;
}

std::error_code FileOps::remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ec;
}

std::error_code FileOps::link(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::system_category()};
  return {};
}

std::error_code FileOps::copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec);
  return ec;
}

FileOps& real_file_ops() {
  static FileOps ops;
  return ops;
}

Result<void> check_replaceable(const std::filesystem::path& target) {
  std::error_code ec;
  // Only a file is replaced: a folder, a link or a device in its place
  // holds or names something else.
  const auto status = std::filesystem::symlink_status(target, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return fail(
        fmt::format("o destino não é um arquivo comum: {}", shorten_middle(target.string())));
  }
  return {};
}

Result<void> activate(FileOps& ops, const std::filesystem::path& part,
                      const std::filesystem::path& target, const std::filesystem::path& backup,
                      const std::string& failure_context) {
  if (auto replaceable = check_replaceable(target); !replaceable) return replaceable;
  std::error_code ec;
  // A folder in the backup's place holds someone's files (an older version
  // moved whole folders aside): it is never deleted, and nothing is moved
  // while it is there.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(backup, ec))) {
    return fail(fmt::format("uma cópia de segurança anterior é uma pasta: {}",
                            shorten_middle(backup.string())));
  }
  const bool had_target = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
  (void)ops.remove(backup);
  if (had_target) {
    auto kept = ops.link(target, backup);
    if (kept && file_ops::links_impossible(kept)) kept = ops.copy(target, backup);
    if (kept) {
      (void)ops.remove(backup);  // what a copy wrote before it failed
      return fail(Error::from_os(kept, backup));
    }
  }
  // One rename replaces the old file with the new one: at no moment is the
  // target missing, whenever the program is stopped.
  const auto placed = ops.rename(part, target);
  (void)ops.remove(backup);
  if (placed) return fail(Error::from_os(placed, target).context(failure_context));
  return {};
}

std::filesystem::path with_extension(std::filesystem::path path, const std::string& extension) {
  // std::filesystem's rule for the extension is the same: ".hidden" has none,
  // "b.tar.gz" has ".gz".
  path.replace_extension(extension);
  return path;
}

}  // namespace merovance
