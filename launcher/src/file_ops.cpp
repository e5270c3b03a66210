#include <merovance/file_ops.hpp>

#include <fmt/format.h>

namespace merovance {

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

FileOps& real_file_ops() {
  static FileOps ops;
  return ops;
}

Result<void> activate(FileOps& ops, const std::filesystem::path& part,
                      const std::filesystem::path& target, const std::filesystem::path& backup,
                      const std::string& failure_context) {
  std::error_code ec;
  // Only a file is swapped: moving a folder, a link or a device aside would
  // carry whatever it holds into a backup that is then thrown away.
  const auto target_status = std::filesystem::symlink_status(target, ec);
  const bool had_target = std::filesystem::exists(target_status);
  if (had_target && !std::filesystem::is_regular_file(target_status)) {
    return fail(
        fmt::format("o destino não é um arquivo comum: {}", shorten_middle(target.string())));
  }
  // A folder in the backup's place holds someone's files (an older version
  // moved whole folders aside): it is never deleted, and nothing is moved
  // while it is there.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(backup, ec))) {
    return fail(fmt::format("uma cópia de segurança anterior é uma pasta: {}",
                            shorten_middle(backup.string())));
  }
  (void)ops.remove(backup);
  if (had_target) {
    if (const auto moved = ops.rename(target, backup)) return fail(Error::from_os(moved));
  }
  if (const auto placed = ops.rename(part, target)) {
    if (std::filesystem::exists(std::filesystem::symlink_status(backup, ec))) {
      (void)ops.rename(backup, target);
    }
    return fail(Error::from_os(placed).context(failure_context));
  }
  (void)ops.remove(backup);
  return {};
}

std::filesystem::path with_extension(std::filesystem::path path, const std::string& extension) {
  // std::filesystem's rule for the extension is the same: ".hidden" has none,
  // "b.tar.gz" has ".gz".
  path.replace_extension(extension);
  return path;
}

}  // namespace merovance
