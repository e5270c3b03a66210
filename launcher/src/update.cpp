#include <merovance/update.hpp>

#include <merovance/client_start.hpp>
#include <merovance/http_client.hpp>
#include <merovance/log.hpp>
#include <merovance/settings.hpp>
#include <merovance/trust.hpp>

#include "file_io.hpp"
#include "progress.hpp"
#include "run_lock.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace merovance {
namespace {

// Downloads and digests go through buffers of this size.
constexpr std::size_t kBlockSize = 262144;

// The extensions that replace a target's own: its backup during an
// activation, and its part file where the staging folder lies on another
// disk than the target's folder.
constexpr const char* kBackupExtension = "merovance-backup";
constexpr const char* kBesidePartExtension = "merovance-part";

// The file the run makes in the game folder, where its disk cannot make a
// file without a name, to see whether the disk keeps the modes files are
// made with: this name, "-" and 16 random hexadecimal digits, at a name no
// one holds. It is removed at once, and one a stopped run left is removed at
// the start of the next. Earlier versions made it at this name alone.
constexpr std::string_view kModesProbe = ".merovance-modes-probe";

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (auto& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The C library's UTF-8 character set, for case folding; none when the
// system lacks it (then only ASCII letters are folded).
locale_t utf8_locale() {
  static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

// `text` with its letters in lower case (Unicode's simple mapping, as the
// C library's UTF-8 locale gives it); bytes that are no valid UTF-8 stay.
std::string fold_case(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  const locale_t utf8 = utf8_locale();
  const locale_t previous = utf8 != locale_t{} ? ::uselocale(utf8) : locale_t{};
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    wchar_t wide = 0;
    std::mbstate_t state{};
    const std::size_t used = byte < 0x80 || utf8 == locale_t{}
                                 ? 0
                                 : std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    // ASCII, or a sequence that is invalid or cut short.
    if (used == 0 || used > text.size() - at) {
      folded += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : text[at];
      ++at;
      continue;
    }
    char encoded[MB_LEN_MAX];
    std::mbstate_t out_state{};
    const auto lower = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wide)));
    const std::size_t written = std::wcrtomb(encoded, lower, &out_state);
    if (written == static_cast<std::size_t>(-1)) {
      folded.append(text.substr(at, used));
    } else {
      folded.append(encoded, written);
    }
    at += used;
  }
  if (utf8 != locale_t{}) ::uselocale(previous);
  return folded;
}

std::string to_hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// The status of the file the launcher has just made at `path`, unless its
// disk shows it writable by others. A disk that keeps no modes (FAT,
// exFAT or NTFS mounted to show every file writable by all) makes every
// file look changed by others: the run ends at once with the mount options
// that make the disk the player's, writable by them alone, rather than
// download every file again on every run. `shown_folder` names the folder
// whose disk it is ("pasta do jogo", "pasta data/").
Result<struct stat> made_at_its_mode(FileOps& ops, int fd, const std::filesystem::path& path,
                                     const std::string& shown_folder) {
  struct stat info {};
  if (const auto looked = ops.status(fd, info)) return fail(Error::from_os(looked, path));
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return fail(fmt::format(
        "o disco da {} não guarda as permissões dos arquivos, e outros usuários poderiam "
        "alterá-los: {}",
        shown_folder, mount_advice(false)));
  }
  return info;
}

// Writes one download to its part file through the run's one buffer.
class DownloadSink final : public ResponseSink {
 public:
  DownloadSink(const ManagedFile& entry, std::filesystem::path part, std::string shown_folder,
               std::vector<std::uint8_t>& buffer, const UiSender& sender, FileOps& ops)
      : entry_(entry),
        shown_path_(escape_controls(shorten_middle(entry.path))),
        part_(std::move(part)),
        shown_folder_(std::move(shown_folder)),
        buffer_(buffer),
        sender_(sender),
        ops_(ops) {
    buffer_.clear();
  }

  // Whether writing the part file failed for want of space.
  [[nodiscard]] bool disk_full() const { return disk_full_; }

  // The part file as written: which file it is, and the SHA-256 of its bytes
  // read back through the descriptor it was written with, whatever its name
  // stands for meanwhile.
  [[nodiscard]] const FileIdentity& identity() const { return identity_; }
  Result<std::string> digest() {
    if (::lseek(file_->fd(), 0, SEEK_SET) != 0) return fail(Error::from_errno(errno, part_));
    return sha256_descriptor(file_->fd()).map_error([&](Error error) {
      return std::move(error).in_file(part_);
    });
  }

  Result<void> on_head(const ResponseHead& head) override {
    if (head.status >= 400 && head.status <= 599) {
      return fail(Error(status_text(head)).context("arquivo de atualização indisponível"));
    }
    if (head.content_length && *head.content_length != entry_.size) {
      return fail("tamanho anunciado não confere");
    }
    // Written by the launcher's user alone, so that the next run trusts it.
    auto file = OutputFile::create(part_, kOwnFileMode);
    if (!file) return fail(Error::from_os(file.error(), part_));
    file_.emplace(std::move(*file));
    auto made = made_at_its_mode(ops_, file_->fd(), part_, shown_folder_);
    if (!made) return fail(std::move(made.error()));
    identity_ = identity_of(*made);
    return {};
  }

  Result<void> on_body(std::span<const std::uint8_t> bytes) override {
    received_ += bytes.size();
    // Nothing past the announced size is written, so that a server that sends
    // no length cannot fill the disk. The body is still read to the end of the
    // block that holds the first surplus byte, so that the message counts
    // what the server sent, as far as one block goes.
    if (received_ > entry_.size) {
      if (received_ >= surplus_block_end()) return fail(incomplete(surplus_block_end()));
      return {};
    }
    while (!bytes.empty()) {
      const auto take = std::min(bytes.size(), kBlockSize - buffer_.size());
      buffer_.insert(buffer_.end(), bytes.begin(),
                     bytes.begin() + static_cast<std::ptrdiff_t>(take));
      bytes = bytes.subspan(take);
      if (buffer_.size() == kBlockSize) {
        if (auto written = write_block(); !written) return written;
      }
    }
    // A slow transfer fills a block in minutes: what has arrived is shown
    // meanwhile.
    if (pacer_.due(written_ + buffer_.size())) report(written_ + buffer_.size());
    return {};
  }

  // The end of the body: the last block written, the data flushed to the
  // disk, the size checked.
  Result<void> finish() {
    if (received_ > entry_.size) return fail(incomplete(received_));
    if (auto written = write_block(); !written) return written;
    if (const auto synced = file_->sync()) return write_failed(synced);
    if (written_ != entry_.size) return fail(incomplete(written_));
    return {};
  }

 private:
  Result<void> write_block() {
    if (buffer_.empty()) return {};
    if (const auto ec = file_->write(buffer_)) return write_failed(ec);
    written_ += buffer_.size();
    buffer_.clear();
    if (pacer_.note(written_)) report(written_);
    return {};
  }

  // The bytes received of the file so far (as far as they are kept).
  void report(std::uint64_t received) {
    sender_.send(UiMessage{UiMessage::Progress{shown_path_, received, entry_.size}});
  }

  Result<void> write_failed(std::error_code ec) {
    disk_full_ = ec == std::errc::no_space_on_device || ec.value() == EDQUOT;
    return fail(Error::from_os(ec, part_));
  }

  // The end of the block of the body that holds the byte past the size.
  [[nodiscard]] std::uint64_t surplus_block_end() const {
    const auto blocks = entry_.size / kBlockSize + 1;
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    return blocks > kMax / kBlockSize ? kMax : blocks * kBlockSize;
  }

  [[nodiscard]] std::string incomplete(std::uint64_t count) const {
    return fmt::format("download incompleto: esperado {}, recebido {}", entry_.size, count);
  }

  const ManagedFile& entry_;
  std::string shown_path_;
  std::filesystem::path part_;
  std::string shown_folder_;
  std::vector<std::uint8_t>& buffer_;
  const UiSender& sender_;
  FileOps& ops_;
  std::optional<OutputFile> file_;
  FileIdentity identity_;
  std::uint64_t received_ = 0;
  std::uint64_t written_ = 0;
  ProgressPacer pacer_;
  bool disk_full_ = false;
};

struct Run {
  const UiSender& sender;
  std::filesystem::path folder;
  FileOps& ops;
  Trust& trust;
  HttpClient& client;
  const DiskModes& disk;
  std::vector<std::uint8_t> buffer;
};

// The part file of a download that arrived whole and with the right size:
// which file it is and the SHA-256 of its bytes.
struct Downloaded {
  FileIdentity identity;
  std::string sha256;
};

Result<Downloaded> download(Run& run, const ManagedFile& entry, const std::filesystem::path& part,
                            std::string shown_folder, const std::string& shown) {
  DownloadSink sink(entry, part, std::move(shown_folder), run.buffer, run.sender, run.ops);
  auto done = [&]() -> Result<void> {
    if (auto got = run.client.get(entry.url, HttpClient::Schemes::kHttpOrHttps, sink); !got) {
      auto& failure = got.error();
      if (failure.stage == TransferError::Stage::kNoResponse) {
        return fail(std::move(failure.error).context("download interrompido"));
      }
      return fail(std::move(failure.error));
    }
    return sink.finish();
  }();
  // What was written of a file that did not fit would keep the disk full
  // until the next attempt.
  if (!done && sink.disk_full()) (void)run.ops.remove(part);
  if (!done) return fail(std::move(done.error()));
  send_status(run.sender, fmt::format("Verificando integridade de {}…", shown));
  auto digest = sink.digest();
  if (!digest) return fail(std::move(digest.error()));
  return Downloaded{sink.identity(), std::move(*digest)};
}

// Runs `use` on the file at `path`, opened for reading; a link planted at
// the name since its status was taken is not read through. An error names
// the file.
template <typename Use>
auto with_open_file(const std::filesystem::path& path, Use use) -> decltype(use(0)) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(Error::from_errno(errno, path));
  auto result = use(fd);
  ::close(fd);
  return std::move(result).map_error([&](Error error) { return std::move(error).in_file(path); });
}

// The digest of the managed file at `target`, when it may count as current:
// none (said in the log) when someone besides the launcher's user and root
// may change it, since its bytes could change after they were checked; it is
// then downloaded again into a file of the launcher's own.
Result<std::optional<std::string>> trusted_digest(Trust& trust, const std::filesystem::path& target,
                                                  const std::string& shown) {
  return with_open_file(target, [&](int fd) -> Result<std::optional<std::string>> {
    struct stat info {};
    if (const auto looked = trust.ops().status(fd, info)) return fail(Error::from_os(looked));
    const auto writers = trust.writers_of(fd, info);
    if (!writers) return fail(writers.error());
    if (*writers != Writers::kOwnerOnly) {
      log_info(fmt::format("downloading {} again: {}", escape_controls(shown),
                           distrust_reason(Trusted::kFile, *writers)));
      return std::nullopt;
    }
    return sha256_descriptor(fd);
  });
}

// Whether the launcher may put a new file at `relative` in the game folder,
// where `present` is what stands there now (none: nothing): the folder that
// holds it, or the nearest one that exists, must let it add and remove
// names, and a sticky folder only lets it replace a file of its own. Found
// before anything is fetched, so that a file it could not replace is not
// downloaded on every run to fail at the end: "não é possível substituir o
// arquivo: bin/: Permission denied".
Result<void> check_replaceable(Trust& trust, const std::filesystem::path& relative,
                               const std::optional<struct stat>& present) {
  auto reached = trust.reach(relative.parent_path());
  if (!reached) return fail(std::move(reached.error()));
  // A file where a folder should be: the step that makes the folder says so.
  if (reached->exists && !S_ISDIR(reached->info.st_mode)) return {};
  const bool whole = reached->exists;
  const auto& holder = whole ? reached->name : reached->folder;
  const auto& info = whole ? reached->info : reached->folder_info;
  const auto refused = [&](int error) {
    return fail(Error::from_errno(error)
                    .context(shown_path(trust.folder(), holder, true))
                    .context("não é possível substituir o arquivo"));
  };
  if (::faccessat(AT_FDCWD, holder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return refused(errno);
  const uid_t user = ::geteuid();
  if ((info.st_mode & S_ISVTX) != 0 && user != 0 && info.st_uid != user && present &&
      present->st_uid != user) {
    return refused(EPERM);
  }
  return {};
}

Result<void> update_file(Run& run, const ManagedFile& entry) {
  auto relative = safe_relative_path(entry.path);
  if (!relative) return fail(std::move(relative.error()));
  const auto target = run.folder / *relative;
  const auto backup = backup_path(target);
  const auto wanted = ascii_lower(entry.sha256);
  const auto shown = shorten_middle(entry.path);
  // A link at a managed file is never verified through, nor downloaded for.
  // The status of a regular file below the data folder is the one the
  // data folder's walk took before the first file (`Trust::data_folder`
  // keeps the listed files'); any other is asked here, once.
  std::optional<struct stat> present;
  if (auto found = run.trust.status(target)) present = *found;
  if (present && !S_ISREG(present->st_mode)) {
    return fail(Error::about_file("o destino não é um arquivo comum", target));
  }
  if (present) {
    // An existing file that cannot be read is not replaced.
    auto digest = trusted_digest(run.trust, target, shown);
    if (!digest) return fail(std::move(digest.error()));
    if (*digest == wanted) {
      const auto verified = fmt::format("Verificado: {}", shown);
      send_status(run.sender, verified);
      log_info(escape_controls(verified));
      remove_old_backup(run.ops, backup);
      return {};
    }
  }
  if (auto replaceable = check_replaceable(run.trust, *relative, present); !replaceable) {
    return replaceable;
  }

  send_status(run.sender, fmt::format("Baixando {}…", shown));
  const auto staging = std::filesystem::path(kStagingFolder) / *relative;
  auto part = part_file_path(run.folder / kStagingFolder, *relative);
  if (auto made = make_own_folders(run.trust, staging.parent_path(), run.disk); !made) return made;
  auto target_folder = make_target_folders(run.trust, relative->parent_path());
  if (!target_folder) return fail(std::move(target_folder.error()));
  // A rename cannot carry a file to another disk (a folder linked there):
  // such a file is downloaded beside its target instead.
  auto same = run.trust.same_mount(part.parent_path(), *target_folder);
  if (!same) return fail(std::move(same.error()));
  auto shown_folder = std::string("pasta do jogo");
  if (!*same) {
    part = with_extension(target, kBesidePartExtension);
    shown_folder = "pasta " + shown_path(run.folder, *target_folder, true);
  }
  auto downloaded = download(run, entry, part, std::move(shown_folder), shown);
  if (!downloaded) return fail(std::move(downloaded.error()));
  if (downloaded->sha256 != wanted) {
    (void)run.ops.remove(part);
    return fail("SHA-256 não confere; arquivo descartado");
  }
  run.trust.forget(target);
  return activate(run.ops, part, downloaded->identity, target, backup,
                  "não foi possível ativar o arquivo novo");
}

// Whether a managed path (its components joined by "/", letter case folded)
// names one of the launcher's own files: the settings file the run rewrites
// with its part file and backup, the version marker, the staging folder and
// what it holds, and the backups and part files kept beside targets. The run
// writes or deletes each of them itself, so a manifest that managed one
// would replace the player's settings, or be undone on every run.
bool reserved(std::string_view key) {
  static constexpr std::string_view kOwnFiles[] = {kSettingsFile,  kSettingsPart,  kSettingsBackup,
                                                   kVersionMarker, kStagingFolder, kLockFile};
  if (std::find(std::begin(kOwnFiles), std::end(kOwnFiles), key) != std::end(kOwnFiles)) {
    return true;
  }
  if ((key.starts_with(kModesProbe) || key.starts_with(kAsidePrefix) ||
       key.starts_with(kKeptSettingsPrefix)) &&
      key.find('/') == std::string_view::npos) {
    return true;
  }
  const std::string_view staging = kStagingFolder;
  if (key.size() > staging.size() && key.starts_with(staging) && key[staging.size()] == '/') {
    return true;
  }
  const auto name = key.substr(key.rfind('/') + 1);
  for (const std::string_view extension : {kBackupExtension, kBesidePartExtension}) {
    if (name.size() > extension.size() + 1 && name.ends_with(extension) &&
        name[name.size() - extension.size() - 1] == '.') {
      return true;
    }
  }
  return false;
}

// Refuses, before anything is fetched, a manifest that names a file of the
// launcher's own, or one file twice with two digests: the system the
// launcher was made for ignores letter case in file names, so paths that
// differ only in it name one file there. Paths that `safe_relative_path`
// refuses are left to the file steps, which report them in manifest order.
Result<void> check_entries(const std::vector<ManagedFile>& files) {
  std::unordered_map<std::string, const ManagedFile*> seen;
  for (const auto& entry : files) {
    const auto relative = safe_relative_path(entry.path);
    if (!relative) continue;
    auto key = fold_case(relative->generic_string());
    if (reserved(key)) {
      return fail(fmt::format("caminho reservado ao atualizador: {}", shorten_middle(entry.path)));
    }
    const auto [first, added] = seen.emplace(std::move(key), &entry);
    if (added || ascii_lower(first->second->sha256) == ascii_lower(entry.sha256)) continue;
    const auto& earlier = first->second->path;
    auto names = shorten_middle(earlier);
    if (earlier != entry.path) names += " e " + shorten_middle(entry.path);
    return fail(fmt::format("arquivo listado duas vezes com SHA-256 diferentes: {}", names));
  }
  return {};
}

// Removes what stopped runs left in the game folder, which `lock` holds:
// the probes made at a name (only an empty regular file of the launcher's
// user with no other name, as the run makes it; anything else at a probe's
// name is the player's and stays), and what a run moved aside to remove
// (`remove_by_moving_aside`), whatever it is, without following a link:
// only the launcher makes such names. Each is judged at its name in the
// folder opened once, and removed from that folder: to put anything else at
// the name meanwhile, someone else would have to remove the player's file,
// which a sticky folder does not let them, and a folder that does is
// refused once judged. No other launcher's probe stands there but one made
// just before its lock was found held, which looks at its probe through
// its descriptor; nor anything another launcher put aside, but this run's
// own lock file, moved aside a moment by a launcher that then puts it back.
// A folder that cannot be read (a folder its owner may only enter and
// write, 0311) is passed over: the steps after say what is wrong with it,
// if anything.
void remove_left_names(const RunLock& lock) {
  const auto probe_prefix = fmt::format("{}-", kModesProbe);
  std::vector<std::string> left;
  const int listed = ::openat(lock.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr; listing != nullptr) {
    while (const struct dirent* entry = ::readdir(listing)) {
      if (is_random_name(entry->d_name, probe_prefix) ||
          is_random_name(entry->d_name, kAsidePrefix)) {
        left.emplace_back(entry->d_name);
      }
    }
    ::closedir(listing);
  } else if (listed >= 0) {
    ::close(listed);
  }
  struct stat own {};
  const bool own_known = ::fstat(lock.file(), &own) == 0;
  for (const auto& name : left) {
    struct stat info {};
    if (::fstatat(lock.folder(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (name.starts_with(kAsidePrefix)) {
      if (own_known && identity_of(info) == identity_of(own)) continue;
      if (const auto failed = remove_tree(lock.folder(), name)) {
        log_error(fmt::format("could not remove {}, which a stopped run put aside: {}", name,
                              failed.message()));
      } else {
        log_info(fmt::format("removed what a stopped run put aside: {}", name));
      }
      continue;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_size != 0 ||
        info.st_nlink != 1) {
      continue;
    }
    if (::unlinkat(lock.folder(), name.c_str(), 0) == 0) {
      log_info(fmt::format("removed the disk probe a stopped run left: {}", name));
    }
  }
}

// The launcher's own files in the game folder, judged before anything is
// fetched: what it could not replace would end the run only once every
// file is downloaded, when the file is written. A folder at one of their
// names is not the launcher's, which makes none there, and stays where it
// is; nor can a mount point there (a file mounted over the name) be
// replaced, which the system refuses.
Result<void> judge_own_files(const RunLock& lock, const std::filesystem::path& folder) {
  for (const char* name : {kSettingsFile, kSettingsPart, kVersionMarker}) {
    struct statx info {};
    if (::statx(lock.folder(), name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID, &info) != 0) {
      continue;
    }
    const auto path = escape_controls(shell_word((folder / name).string()));
    if ((info.stx_attributes_mask & info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
      return fail(fmt::format(
          "há um ponto de montagem no lugar de um arquivo do launcher, que ele não pode "
          "substituir: {}: desmonte-o (sudo umount -- {}) e tente novamente",
          name, path));
    }
    if (!S_ISDIR(info.stx_mode)) continue;
    return fail(fmt::format(
        "há uma pasta de {} no lugar de um arquivo do launcher: {}: mude o nome dela (mv -- {} "
        "{}) e tente novamente",
        user_name(info.stx_uid), name, path,
        escape_controls(shell_word((folder / name).string() + ".antiga"))));
  }
  return {};
}

// What the window says of a settings file the run kept aside.
std::string kept_settings_notice(const std::filesystem::path& folder, const SettingsKept& kept) {
  return fmt::format(
      "{} pertencia a {} e este usuário não podia lê-lo: foi guardado em {}, e um novo foi feito "
      "com o servidor do manifesto; sudo chown {}:{} -- {} devolve o antigo a você",
      kSettingsFile, user_name(kept.owner), escape_controls(kept.kept.filename().string()),
      ::geteuid(), ::getegid(),
      escape_controls(shell_word((folder / kept.kept.filename()).string())));
}

// What the window says, once per run, of what the launcher put aside in the
// game folder, which `lock` holds, and could not remove (another user's
// folder, one its user may not open): where the space goes and the one
// command that frees it. None when nothing is left.
std::optional<std::string> left_aside_notice(const RunLock& lock,
                                             const std::filesystem::path& folder) {
  struct stat own {};
  const bool own_known = ::fstat(lock.file(), &own) == 0;
  std::vector<std::string> left;
  bool others = false;
  const int listed = ::openat(lock.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (listing == nullptr) {
    if (listed >= 0) ::close(listed);
    return std::nullopt;
  }
  while (const struct dirent* entry = ::readdir(listing)) {
    if (!is_random_name(entry->d_name, kAsidePrefix)) continue;
    struct stat info {};
    if (::fstatat(lock.folder(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (own_known && identity_of(info) == identity_of(own)) continue;
    others = others || info.st_uid != ::geteuid();
    left.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  if (left.empty()) return std::nullopt;
  std::sort(left.begin(), left.end());
  constexpr std::size_t kNamed = 3;
  auto names = left.front();
  for (std::size_t i = 1; i < std::min(left.size(), kNamed); ++i) names += ", " + left[i];
  if (left.size() > kNamed) names += fmt::format(" e mais {}", left.size() - kNamed);
  const auto all = escape_controls(shell_word(folder.string() + "/")) + kAsidePrefix.data() + "*";
  const auto command = others ? fmt::format("sudo rm -rf -- {}", all)
                              : fmt::format("chmod -R u+rwx -- {} && rm -rf -- {}", all, all);
  return fmt::format(
      "o launcher não conseguiu remover o que pôs de lado na pasta do jogo, que ainda ocupa "
      "espaço: {}; para liberá-lo: {}",
      names, command);
}

// What the disk of the game folder `folder` keeps, from a file made there
// for the launcher's user alone and removed at once: a disk that shows it
// writable by others ends the run before anything of the launcher's own
// there is judged, since it would show everything as open to all. A folder
// the launcher cannot write in is said in the value, whose refusal would
// say more ("não foi possível escrever na pasta do jogo: Read-only file
// system").
Result<DiskModes> look_at_disk(FileOps& ops, const std::filesystem::path& folder) {
  constexpr mode_t kProbeMode = 0600;
  // An unnamed file, where the disk can make one: no name left behind. Else
  // a name of its own, which no one else holds: nothing found at any name
  // stops the run.
  std::filesystem::path probe;
  bool named = false;
  auto file = [&] {
    auto unnamed = OutputFile::create_unnamed(ops, folder, kProbeMode);
    named = !unnamed && unnamed.error() == std::errc::operation_not_supported;
    if (!named) return unnamed;
    return OutputFile::create_new(folder, fmt::format("{}-", kModesProbe), kProbeMode, probe);
  }();
  DiskModes disk;
  if (!file) {
    disk.unwritable = Error::from_os(file.error());
    return disk;
  }
  auto made = made_at_its_mode(ops, file->fd(), named ? probe : folder, "pasta do jogo");
  if (named) (void)::unlink(probe.c_str());
  if (!made) return fail(std::move(made.error()));
  disk.kept = (made->st_mode & 07777) == kProbeMode && made->st_uid == ::geteuid();
  disk.open_to_others = (made->st_mode & (S_IRWXG | S_IRWXO)) != 0;
  return disk;
}

// What the run says once where the disk lets others read what it makes:
// anyone who can read the disk may hold the launcher's lock.
std::string open_disk_notice() {
  return fmt::format(
      "outros usuários podem segurar a trava do launcher: o disco da pasta do jogo não guarda as "
      "permissões dos arquivos e deixa outros lê-los; {}",
      mount_advice(false));
}

// What the client reads, as the manifest names it: the listed files, the
// client and the data folder. Paths that `safe_relative_path` refuses are
// left to the file steps, which report them in manifest order.
GameFiles game_files_of(const Manifest& manifest) {
  GameFiles game;
  for (const auto& entry : manifest.files) {
    if (auto relative = safe_relative_path(entry.path)) game.files.push_back(std::move(*relative));
  }
  if (auto relative = safe_relative_path(manifest.launch)) game.client = std::move(*relative);
  game.data_folder = manifest.connection.data_dir;
  return game;
}

Result<std::filesystem::path> installation_folder(const UpdateOptions& options) {
  if (!options.install_dir.empty()) return options.install_dir;
  std::error_code ec;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail(Error::from_os(ec).context("não foi possível localizar o launcher"));
  if (!executable.has_parent_path()) return fail("diretório do launcher inválido");
  return executable.parent_path();
}

// The end of a run: the client program checked as "Jogar" checks it again
// at the click, and what that check needs: the digest of its bytes and
// what the client reads.
Result<UiMessage::Finished> verified_client(Trust& trust, const Manifest& manifest,
                                            GameFiles game) {
  auto relative = safe_relative_path(manifest.launch);
  if (!relative) return fail(std::move(relative.error()));
  const auto& folder = trust.folder();
  const auto client = folder / *relative;
  const auto shown = shown_path(folder, client, false);
  auto opened = ClientProgram::open(trust, client);
  if (!opened) return fail(std::move(opened.error()).in_file(client));
  switch (opened->kind()) {
    case ClientFile::kOutside:
      // The program started later must be one of the game's own files.
      return fail(fmt::format("caminho inseguro: {}", shorten_middle(manifest.launch)));
    case ClientFile::kMissing:
      return fail(fmt::format("cliente não encontrado após a atualização: {}", shown));
    case ClientFile::kLink:
    case ClientFile::kUntrusted:
      return fail(fmt::format("{}: {}", opened->refusal_reason(), shown));
    case ClientFile::kProgram:
      break;
  }
  auto digest = opened->sha256();
  if (!digest) return fail(std::move(digest.error()).in_file(client));
  return UiMessage::Finished{manifest.version,
                             client,
                             folder,
                             std::move(*digest),
                             std::move(game.files),
                             std::move(game.data_folder),
                             {}};
}

}  // namespace

Result<std::filesystem::path> safe_relative_path(std::string_view text) {
  // A NUL byte would end the name at the system call, behind every rule here.
  if (text.empty() || text.find('\0') != std::string_view::npos) {
    return fail("caminho inválido no manifesto");
  }
  const bool drive = text.size() >= 2 && is_ascii_letter(text[0]) && text[1] == ':';
  const bool two_separators = text.size() >= 2 && is_separator(text[0]) && is_separator(text[1]);
  if ((drive && text.size() >= 3 && is_separator(text[2])) || two_separators) {
    return fail("caminho inválido no manifesto");
  }
  const auto unsafe = [&] {
    return fail(fmt::format("caminho inseguro: {}", shorten_middle(text)));
  };
  if (drive || is_separator(text[0])) return unsafe();

  std::filesystem::path relative;
  bool first = true;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = start;
    while (end < text.size() && !is_separator(text[end])) ++end;
    const auto component = text.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (component == "..") return unsafe();
    if (component == ".") {
      if (first) return unsafe();
      continue;
    }
    first = false;
    relative /= std::string(component);
  }
  if (relative.empty()) return unsafe();

  std::string normalized = ascii_lower(text);
  std::replace(normalized.begin(), normalized.end(), '\\', '/');
  if (normalized.ends_with(".grf") && normalized != "data/data.grf") {
    return fail(fmt::format("GRF não autorizado pelo atualizador: {}", shorten_middle(text)));
  }
  return relative;
}

std::filesystem::path part_file_path(const std::filesystem::path& staging,
                                     const std::filesystem::path& relative) {
  return with_extension(staging / relative, "part");
}

std::filesystem::path backup_path(const std::filesystem::path& target) {
  return with_extension(target, kBackupExtension);
}

Result<std::string> sha256_descriptor(int fd) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
  std::vector<std::uint8_t> block(kBlockSize);
  bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
  while (ok) {
    const auto got = ::read(fd, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(Error::from_errno(errno));
    }
    if (got == 0) break;
    ok = EVP_DigestUpdate(ctx.get(), block.data(), static_cast<std::size_t>(got)) == 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    return fail("SHA-256 unavailable in libcrypto");
  }
  return to_hex(digest, length);
}

namespace {

// The run, once the game folder is entered and its disk looked at.
Result<void> update_entered(const UiSender& sender, const UpdateOptions& options,
                            std::stop_token stop, Trust& trust, RunLock& lock,
                            const DiskModes& disk) {
  const auto& folder = trust.folder();
  if (auto judged = judge_own_files(lock, folder); !judged) return judged;
  // The staging folder is the launcher's user's alone from the start of
  // every run, whatever is downloaded; from then on to the end of the run
  // it is locked too, as earlier versions lock it.
  if (auto made = make_own_folders(trust, kStagingFolder, disk); !made) return made;
  if (auto held = lock.hold_staging_folder(folder / kStagingFolder); !held) return held;

  auto client = HttpClient::create(options.ca_file, options.stall, options.minimum_rate, stop);
  if (!client) return fail(std::move(client.error()));
  bool manifest_progress = false;
  const TransferProgress on_manifest = [&](std::uint64_t received, std::uint64_t total) {
    manifest_progress = true;
    sender.send(UiMessage{UiMessage::Progress{kManifestName, received, total}});
  };
  auto manifest = fetch_manifest(*client, options.manifest_url, on_manifest);
  if (!manifest) return fail(std::move(manifest.error()));
  // The files' counts follow; a run that only verifies them shows none.
  if (manifest_progress) sender.send(UiMessage{UiMessage::Progress{"", 0, 0}});
  send_status(sender, fmt::format("Versão disponível: {}", shorten_middle(manifest->version)));
  if (auto checked = check_entries(manifest->files); !checked) return checked;
  auto game = game_files_of(*manifest);
  // What the run reads and the client will use, before anything is
  // downloaded. A listed file others may change is downloaded again
  // instead (`trusted_digest`).
  if (auto trusted = check_installation(trust, game, ListedFiles::kFoldersOnly); !trusted) {
    return trusted;
  }

  Run run{sender, folder, trust.ops(), trust, *client, disk, {}};
  run.buffer.reserve(kBlockSize);
  for (const auto& entry : manifest->files) {
    if (stop.stop_requested()) return fail(kCancelled);
    if (auto done = update_file(run, entry); !done) {
      return fail(std::move(done.error())
                      .context(fmt::format("falha atualizando {}", shorten_middle(entry.path))));
    }
  }

  auto settings = update_connection_config(folder / kSettingsFile, manifest->connection, run.ops);
  if (!settings) return fail(std::move(settings.error()));
  const std::string marker = manifest->version + "\n";
  if (auto written = write_file_synced(
          folder / kVersionMarker,
          std::span(reinterpret_cast<const std::uint8_t*>(marker.data()), marker.size()));
      !written) {
    return written;
  }

  auto finished = verified_client(trust, *manifest, std::move(game));
  if (!finished) return fail(std::move(finished.error()));
  std::vector<std::string> notices;
  if (!disk.kept && disk.open_to_others) notices.push_back(open_disk_notice());
  if (*settings) notices.push_back(kept_settings_notice(folder, **settings));
  if (auto left = left_aside_notice(lock, folder)) notices.push_back(std::move(*left));
  for (auto& notice : notices) {
    if (!finished->notice.empty()) finished->notice += "\n";
    finished->notice += notice;
  }
  log_info(fmt::format("update finished: version {}",
                       escape_controls(shorten_middle(manifest->version))));
  sender.send(UiMessage{std::move(*finished)});
  return {};
}

// Why the game folder `folder` was refused (`refused`), where it shows
// others' write: on a disk that keeps no modes, which shows every folder
// so, the disk is what to name, with the mount options. Its probe is made
// in a folder refused and removed at once; none is made in one that shows
// no one else's write (another user's, say), which is refused as it is.
Error refusal_of_folder(FileOps& ops, const std::filesystem::path& folder, Error refused) {
  const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return refused;
  struct stat info {};
  const bool shown_open = !ops.status(fd, info) && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  ::close(fd);
  if (!shown_open) return refused;
  auto disk = look_at_disk(ops, folder);
  return disk ? std::move(refused) : std::move(disk.error());
}

// The run in the installation folder `folder`: every folder from the root
// down to it judged first, so that a run that refuses it (one as root in
// the player's folder, say) leaves nothing there; then its lock, then its
// disk.
Result<void> update_folder(const UiSender& sender, const UpdateOptions& options,
                           std::stop_token stop, const std::filesystem::path& folder) {
  FileOps& ops = options.file_ops != nullptr ? *options.file_ops : real_file_ops();
  Trust trust(ops);
  auto entered = trust.enter(folder);
  if (!entered) return fail(refusal_of_folder(ops, folder, std::move(entered.error())));
  // Looked at under the lock, or before it where the lock file found asks.
  std::optional<Result<DiskModes>> looked;
  const LookAtDisk disk = [&]() -> Result<DiskModes> {
    if (!looked) looked = look_at_disk(ops, folder);
    return *looked;
  };
  const auto unwritable = [](Error reason) {
    return fail(std::move(reason).context("não foi possível escrever na pasta do jogo"));
  };
  auto taken = RunLock::take(folder, ops, disk);
  if (!taken) return fail(std::move(taken.error()));
  auto* lock = std::get_if<RunLock>(&*taken);
  if (lock == nullptr) return unwritable(std::move(std::get<RunLock::Unwritable>(*taken).reason));
  remove_left_names(*lock);
  auto modes = disk();
  if (!modes) return fail(std::move(modes.error()));
  if (modes->unwritable) return unwritable(std::move(*modes->unwritable));
  if (!modes->kept && modes->open_to_others) log_info(open_disk_notice());
  // The player knows the game folder: the files the errors name are given
  // from there.
  return update_entered(sender, options, std::move(stop), trust, *lock, *modes)
      .map_error([&](Error error) { return std::move(error).relative_to(*entered); });
}

}  // namespace

Result<void> update_files(const UiSender& sender, const UpdateOptions& options,
                          std::stop_token stop) {
  send_status(sender, "Verificando atualizações…");
  auto folder = installation_folder(options);
  if (!folder) return fail(std::move(folder.error()));
  return update_folder(sender, options, std::move(stop), *folder).map_error([&](Error error) {
    return std::move(error).relative_to(*folder);
  });
}

void run_update_worker(std::stop_token stop, UiSender sender, UpdateOptions options) {
  if (auto done = update_files(sender, options, std::move(stop)); !done) {
    const auto text = to_string(done.error());
    log_error(fmt::format("update failed: {}", text));
    sender.send(UiMessage{UiMessage::Failed{text}});
  }
}

}  // namespace merovance
