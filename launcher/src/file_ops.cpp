#include <merovance/file_ops.hpp>

#include <merovance/log.hpp>

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace merovance {

std::error_code FileOps::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec;
}

std::error_code FileOps::remove(const std::filesystem::path& path) {
  // unlink, not remove: an empty folder at the name stays too.
  if (::unlink(path.c_str()) != 0) return {errno, std::system_category()};
  return {};
}

FileOps& real_file_ops() {
  static FileOps ops;
  return ops;
}

Result<bool> replaceable_file_at(const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  return fail(fmt::format("o destino não é um arquivo comum: {}", shorten_middle(target.string())));
}

Result<void> activate(FileOps& ops, const std::filesystem::path& part,
                      const std::filesystem::path& target, const std::filesystem::path& backup,
                      const std::string& failure_context) {
  if (const auto placed = ops.rename(part, target)) {
    return fail(Error::from_os(placed, target).context(failure_context));
  }
  remove_old_backup(ops, backup);
  return {};
}

void remove_old_backup(FileOps& ops, const std::filesystem::path& backup) {
  if (ops.remove(backup)) return;
  log_info(
      fmt::format("removed an old backup: {}", escape_controls(shorten_middle(backup.string()))));
}

std::filesystem::path with_extension(std::filesystem::path path, const std::string& extension) {
  // std::filesystem's rule for the extension is the same: ".hidden" has none,
  // "b.tar.gz" has ".gz".
  path.replace_extension(extension);
  return path;
}

}  // namespace merovance
