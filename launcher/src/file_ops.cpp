#include <merovance/file_ops.hpp>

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
  (void)ops.remove(backup);
  std::error_code ec;
  const bool had_target = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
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
