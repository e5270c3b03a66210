#include <merovance/trust.hpp>

#include "file_io.hpp"

#include <fmt/format.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace merovance {
namespace trust {

// The refusals, by what is refused and who besides its owner may change
// it: the one place the launcher says why it does not trust something.
struct Texts {
  std::string_view another_owner;
  std::string_view group_or_others;
  std::string_view access_list;
};
constexpr Texts kTexts[] = {
    // kGameFolder
    {"a pasta do jogo pertence a outro usuário",
     "a pasta do jogo pode ser alterada por outros usuários",
     "a pasta do jogo tem uma lista de acesso que pode deixar outros alterá-la"},
    // kFolder
    {"a pasta pertence a outro usuário", "a pasta pode ser alterada por outros usuários",
     "a pasta tem uma lista de acesso que pode deixar outros alterá-la"},
    // kFolderAbove
    {"a pasta que contém o jogo pertence a outro usuário",
     "a pasta que contém o jogo pode ser alterada por outros usuários",
     "a pasta que contém o jogo tem uma lista de acesso que pode deixar outros alterá-la"},
    // kSettings
    {"a configuração pertence a outro usuário",
     "a configuração pode ser alterada por outros usuários",
     "a configuração tem uma lista de acesso que pode deixar outros alterá-la"},
    // kClient
    {"o cliente pertence a outro usuário", "o cliente pode ser alterado por outros usuários",
     "o cliente tem uma lista de acesso que pode deixar outros alterá-lo"},
    // kFile
    {"o arquivo pertence a outro usuário", "o arquivo pode ser alterado por outros usuários",
     "o arquivo tem uma lista de acesso que pode deixar outros alterá-lo"},
};
static_assert(std::size(kTexts) == static_cast<std::size_t>(Trusted::kFile) + 1);

// Whether the resolved path `path` lies strictly inside the folder `folder`.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [folder_end, path_at] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end() && path_at != path.end();
}

// Calls `lookup(buffer, size)` with a buffer that grows while the answer
// does not fit in it (a group of many members); false when nothing is
// found or the system cannot say.
bool with_buffer(const std::function<int(char*, std::size_t)>& lookup) {
  std::vector<char> buffer(16384);
  for (;;) {
    const int error = lookup(buffer.data(), buffer.size());
    if (error != ERANGE) return error == 0;
    if (buffer.size() >= (std::size_t{1} << 24)) return false;
    buffer.resize(buffer.size() * 2);
  }
}

// The names in the folder `folder`, but "." and "..", read through
// `buffer`, which the walk keeps for all its folders. None when the folder
// cannot be read: the client, run as the same user, cannot read it either.
std::vector<std::string> names_in(const char* folder, std::vector<char>& buffer) {
  std::vector<std::string> names;
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return names;
  // A record of the listing starts at a multiple of 8 bytes from the start.
  buffer.resize(32768);
  for (;;) {
    const auto got = ::getdents64(fd, buffer.data(), buffer.size());
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
  }
  ::close(fd);
  // The first refusal does not depend on the order the disk keeps.
  std::sort(names.begin(), names.end());
  return names;
}

// Whether a trusted owner owns what has the status `info`: no one else can
// change it, or where a link leads.
bool owned_by_trusted(const struct stat& info, Owners owners) {
  const uid_t user = ::geteuid();
  return info.st_uid == user || (owners == Owners::kUserOrRoot && info.st_uid == 0);
}

}  // namespace trust

std::string_view distrust_reason(Trusted kind, Writers writers) {
  const auto& texts = trust::kTexts[static_cast<std::size_t>(kind)];
  switch (writers) {
    case Writers::kAnotherOwner:
      return texts.another_owner;
    case Writers::kGroupOrOthers:
      return texts.group_or_others;
    case Writers::kAccessList:
      return texts.access_list;
    case Writers::kOwnerOnly:
      break;
  }
  return {};
}

std::string distrust(Trusted kind, Writers writers, std::string_view shown) {
  const auto reason = distrust_reason(kind, writers);
  if (kind == Trusted::kGameFolder) return std::string(reason);
  return fmt::format("{}: {}", reason, shown);
}

std::string shown_path(const std::filesystem::path& folder, const std::filesystem::path& path,
                       bool is_folder, const std::filesystem::path& via) {
  std::string shown;
  if (!folder.empty() && path == folder) return "a pasta do jogo";
  const bool in_game = !folder.empty() && trust::inside(path, folder);
  if (in_game) {
    shown = path.lexically_relative(folder).generic_string();
  } else {
    shown = path.generic_string();
  }
  if (is_folder && !shown.ends_with('/')) shown += '/';
  shown = shorten_middle(shown);
  // Outside the game folder the player knows the link, not where it leads.
  if (!in_game && !via.empty()) {
    shown += fmt::format(" (pelo link {})", shown_path(folder, via, false));
  }
  return shown;
}

Result<Writers> Trust::writers_by(const struct stat& info, Owners owners,
                                  const std::function<std::error_code(bool&)>& access_list) {
  if (!trust::owned_by_trusted(info, owners)) return Writers::kAnotherOwner;
  if ((info.st_mode & S_IWOTH) != 0) return Writers::kGroupOrOthers;
  if ((info.st_mode & S_IWGRP) == 0) return Writers::kOwnerOnly;
  if (!group_of_owner_alone(info.st_gid, info.st_uid)) return Writers::kGroupOrOthers;
  // With a list the group bits are its mask, which bounds what any named
  // user or group may do: with group write clear no one named may write,
  // with it set the list may let anyone write. The list is judged by its
  // presence, not by whom it names.
  bool listed = false;
  if (const auto ec = access_list(listed)) return fail(Error::from_os(ec));
  return listed ? Writers::kAccessList : Writers::kOwnerOnly;
}

Result<Writers> Trust::writers_of(const std::filesystem::path& path, const struct stat& info,
                                  Owners owners) {
  // The answer is kept with the name's status, while that is what is judged.
  const auto known = seen_.find(path.native());
  Seen* seen = known != seen_.end() && known->second.exists &&
                       identity_of(known->second.info) == identity_of(info)
                   ? &known->second
                   : nullptr;
  return writers_by(info, owners,
                    [&](bool& present) -> std::error_code {
                      if (seen != nullptr && seen->access_list) {
                        present = *seen->access_list;
                        return {};
                      }
                      if (const auto ec = ops_.link_access_list(path, present)) return ec;
                      if (seen != nullptr) seen->access_list = present;
                      return {};
                    })
      .map_error([&](Error error) { return std::move(error).in_file(path); });
}

Result<Writers> Trust::writers_of(int fd, const struct stat& info, Owners owners) {
  return writers_by(info, owners, [&](bool& present) { return ops_.access_list(fd, present); });
}

bool Trust::group_of_owner_alone(gid_t group, uid_t owner) {
  const auto [known, added] = groups_.try_emplace({group, owner}, false);
  if (!added) return known->second;
  struct passwd owner_entry {};
  std::string owner_name;
  const bool found_owner = trust::with_buffer([&](char* buffer, std::size_t size) {
    struct passwd* found = nullptr;
    const int error = ::getpwuid_r(owner, &owner_entry, buffer, size, &found);
    if (error != 0) return error;
    if (found == nullptr || owner_entry.pw_gid != group) return ENOENT;
    owner_name = owner_entry.pw_name;
    return 0;
  });
  if (!found_owner) return false;
  // Nor may it be the primary group of another account: such an account is
  // in the group without being listed in it. What the system's account
  // databases do not enumerate is not seen (see the class comment).
  if (!accounts_read_) {
    accounts_read_ = true;
    accounts_listed_ = !ops_.accounts(accounts_);
  }
  if (!accounts_listed_ || std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& a) {
        return a.group == group && a.user != owner;
      })) {
    return false;
  }
  known->second = trust::with_buffer([&](char* buffer, std::size_t size) {
    struct group entry {};
    struct group* found = nullptr;
    const int error = ::getgrgid_r(group, &entry, buffer, size, &found);
    if (error != 0) return error;
    if (found == nullptr || owner_name != entry.gr_name) return ENOENT;
    for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
      if (owner_name != *member) return ENOENT;
    }
    return 0;
  });
  return known->second;
}

Result<const Trust::Seen*> Trust::look(const std::filesystem::path& path) {
  const auto [at, added] = seen_.try_emplace(path.native());
  if (!added) return &at->second;
  Seen& seen = at->second;
  if (const auto ec = ops_.link_status(path, seen.info)) {
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      return &seen;
    }
    seen_.erase(at);
    return fail(Error::from_os(ec, path));
  }
  seen.exists = true;
  if (S_ISLNK(seen.info.st_mode)) {
    std::error_code ec;
    seen.link = std::filesystem::read_symlink(path, ec);
    if (ec) {
      seen_.erase(path.native());
      return fail(Error::from_os(ec, path));
    }
  }
  return &seen;
}

Result<void> Trust::judge(const std::filesystem::path& path, const struct stat& info, Rule rule,
                          const std::filesystem::path& via) {
  auto kind = Trusted::kFolder;
  bool sticky_allowed = false;
  if (!folder_.empty() && path == folder_) {
    kind = Trusted::kGameFolder;
  } else if (folder_.empty() || !trust::inside(path, folder_)) {
    switch (rule) {
      case Rule::kAbove:
        kind = Trusted::kFolderAbove;
        sticky_allowed = true;
        break;
      case Rule::kAway:
        sticky_allowed = true;
        break;
      case Rule::kGame:
        kind = Trusted::kGameFolder;
        break;
      case Rule::kInside:
        break;
    }
  }
  const auto writers = writers_of(path, info);
  if (!writers) return fail(writers.error());
  if (*writers == Writers::kOwnerOnly) return {};
  if (*writers != Writers::kAnotherOwner && sticky_allowed && (info.st_mode & S_ISVTX) != 0) {
    return {};
  }
  return fail(distrust(kind, *writers, shown_path(folder_, path, true, via)));
}

Result<Trust::Walk> Trust::walk(std::filesystem::path at, const std::filesystem::path& rest,
                                Rule passing, Rule last, int& links, std::filesystem::path via) {
  // The names still to walk, as the system walks them: a link met on the
  // way puts the names of its text in front of those after it. Each link
  // being followed is a frame of this stack, at most `kMostLinks` of them.
  struct Frame {
    std::vector<std::filesystem::path> names;
    std::size_t next = 0;
    Rule passing;  // the rule of the folders it passes
    Rule last;     // the rule of the folder its last name stands for
    std::filesystem::path via;
    bool whole = true;           // every link that led to it was the last name of its frame
    std::filesystem::path link;  // the link whose text it walks, resolved up to it
  };
  const auto names_of = [](const std::filesystem::path& path) {
    std::vector<std::filesystem::path> names;
    for (const auto& name : path) {
      if (!name.empty() && name != "/") names.push_back(name);
    }
    return names;
  };
  // `at` is a folder already judged, with no link in it.
  auto at_seen = look(at);
  if (!at_seen) return fail(std::move(at_seen.error()));
  struct stat at_info = (*at_seen)->info;
  std::vector<Frame> frames;
  frames.push_back({names_of(rest), 0, passing, last, std::move(via), true, {}});
  // Where the walk ends before its last name: the end as the outermost
  // path sees it, the link of that path whose text it lies in, and where
  // that link leads: the name it ended at, then the names of the texts on
  // its way not walked yet.
  const auto ended = [&](Walk walk) {
    walk.whole = walk.whole && frames.back().whole;
    if (frames.size() > 1) {
      walk.link = frames[1].link;
      auto leads_to = walk.name;
      for (auto frame = frames.size() - 1; frame >= 1; --frame) {
        const auto& names = frames[frame].names;
        for (auto i = frames[frame].next; i < names.size(); ++i) leads_to /= names[i];
      }
      walk.leads_to = leads_to.lexically_normal();
    }
    return walk;
  };
  for (;;) {
    if (frames.back().next == frames.back().names.size()) {
      if (frames.size() == 1)
        return Walk{at, at_info, at, true, at_info, true, frames.back().via, {}, {}, false};
      frames.pop_back();
      continue;
    }
    auto& frame = frames.back();
    const auto name = frame.names[frame.next++];
    const bool final = frame.next == frame.names.size();
    if (name == ".") continue;
    auto next = name == ".." ? at.parent_path() : at / name;
    auto seen = look(next);
    if (!seen) return fail(std::move(seen.error()));
    const auto& found = **seen;
    if (!found.exists) {
      // Away from the game folder, whoever may add names to the folder the
      // name is missing from may make it, and with it what the link leads
      // to, after this check: that folder is judged as the one a name
      // inside stands for, where sticky is not enough.
      if (frame.passing == Rule::kAway) {
        if (auto judged = judge(at, at_info, Rule::kInside, frame.via); !judged) {
          return fail(std::move(judged.error()));
        }
      }
      return ended(Walk{at, at_info, std::move(next), false, {}, final, frame.via, {}, {}, false});
    }
    if (S_ISLNK(found.info.st_mode)) {
      // Away from the game folder, in a sticky folder others may add to,
      // another user's link can be removed by its owner and made again to
      // lead elsewhere after the check.
      if (frame.passing != Rule::kAbove && (at_info.st_mode & S_ISVTX) != 0 &&
          !trust::owned_by_trusted(found.info, Owners::kUserOrRoot)) {
        const auto writers = writers_of(at, at_info);
        if (!writers) return fail(writers.error());
        if (*writers != Writers::kOwnerOnly) {
          return fail(distrust(Trusted::kFile, Writers::kAnotherOwner,
                               shown_path(folder_, next, false, frame.via)));
        }
      }
      // Links in a loop lead nowhere, as a dangling or an empty one does.
      if (++links > kMostLinks || found.link.empty()) {
        auto gave_up = ended(Walk{at, at_info, next, false, {}, false, frame.via, {}, {}, false});
        gave_up.too_many_links = !found.link.empty();
        if (frames.size() == 1) gave_up.link = std::move(next);
        return gave_up;
      }
      // The folders a link leads through are passed as those above the game
      // folder are, when it lies on the way there; otherwise as folders of
      // their own, which a refusal names with the link inside the game
      // folder that led there.
      if (frame.via.empty() && !folder_.empty() && trust::inside(next, folder_)) frame.via = next;
      Frame followed{names_of(found.link.relative_path()),
                     0,
                     frame.passing == Rule::kAbove ? Rule::kAbove : Rule::kAway,
                     final ? frame.last : frame.passing,
                     frame.via,
                     frame.whole && final,
                     std::move(next)};
      if (found.link.is_absolute()) {
        at = "/";
        auto root = look(at);
        if (!root) return fail(std::move(root.error()));
        at_info = (*root)->info;
      }
      frames.push_back(std::move(followed));
      continue;
    }
    if (!S_ISDIR(found.info.st_mode)) {
      return ended(
          Walk{at, at_info, std::move(next), true, found.info, final, frame.via, {}, {}, false});
    }
    // The parent of a folder without links in its path was judged on the
    // way to it.
    if (name != "..") {
      if (auto judged = judge(next, found.info, final ? frame.last : frame.passing, frame.via);
          !judged) {
        return fail(std::move(judged.error()));
      }
    }
    at = std::move(next);
    at_info = found.info;
  }
}

Result<std::filesystem::path> Trust::enter(const std::filesystem::path& folder) {
  folder_.clear();
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(folder, ec);
  if (ec) return fail(Error::from_os(ec, folder));
  const std::filesystem::path root("/");
  auto seen = look(root);
  if (!seen) return fail(std::move(seen.error()));
  if (auto judged = judge(root, (*seen)->info, Rule::kAbove, {}); !judged) {
    return fail(std::move(judged.error()));
  }
  int links = 0;
  auto reached = walk(root, absolute.relative_path(), Rule::kAbove, Rule::kGame, links);
  if (!reached) return fail(std::move(reached.error()));
  if (!reached->exists) return fail(Error::from_errno(ENOENT, reached->name));
  if (!S_ISDIR(reached->info.st_mode)) return fail(Error::from_errno(ENOTDIR, reached->name));
  folder_ = reached->name;
  return folder_;
}

Result<Trust::Walk> Trust::reach(const std::filesystem::path& relative) {
  int links = 0;
  return walk(folder_, relative, Rule::kInside, Rule::kInside, links);
}

Result<void> Trust::refuse_link_to_nowhere(const Walk& walk) const {
  if (walk.exists || walk.link.empty()) return {};
  const auto link = shown_path(folder_, walk.link, true);
  if (walk.too_many_links)
    return fail(fmt::format("a pasta é um link que passa por links demais: {}", link));
  return fail(
      fmt::format("a pasta é um link para um caminho que não existe: {} (leva a {})", link,
                  shown_path(folder_, walk.leads_to.empty() ? walk.name : walk.leads_to, false)));
}

Result<void> Trust::data_folder(std::string_view data_folder,
                                const std::unordered_set<std::string>& listed) {
  if (data_folder.empty()) return {};
  const std::filesystem::path given(data_folder);
  int links = 0;
  // A data folder named whole lies where the player put it: the folders on
  // its way are no container of the game.
  auto reached = given.is_absolute()
                     ? walk("/", given.relative_path(), Rule::kAway, Rule::kInside, links)
                     : walk(folder_, given, Rule::kInside, Rule::kInside, links);
  if (!reached) return fail(std::move(reached.error()));
  if (auto refused = refuse_link_to_nowhere(*reached); !refused) return refused;
  // No data folder: the client reads the archive alone.
  if (!reached->whole || !reached->exists || !S_ISDIR(reached->info.st_mode)) return {};
  return below(reached->name, reached->info, reached->via, listed);
}

Result<void> Trust::below(const std::filesystem::path& folder, const struct stat& folder_info,
                          std::filesystem::path via,
                          const std::unordered_set<std::string>& listed) {
  // The folders are walked by name, one level at a time, on a stack of the
  // walk's own, those a link leads to too: a level keeps its own names, and
  // the one path of the name looked at grows and shrinks with the walk, so
  // that what a walk holds grows with its depth alone. A folder a link
  // leads to starts a path of its own; its level keeps the path and the
  // link of the level it was met in, to go on with them once it is done.
  // The statuses of these names are not kept, but those of the listed
  // files, which the run takes next: each name is asked once.
  struct Level {
    std::vector<std::string> names;  // in byte order
    std::size_t next = 0;            // the next name to look at
    std::size_t length = 0;          // the length of the folder's path
    bool linked = false;             // reached through a link
    std::string outer_path;          // where linked: the path it was met in
    std::filesystem::path outer_via;
  };
  // A folder met before (through a link back to it, or a mount of it below
  // itself) was judged with everything in it.
  std::set<std::pair<dev_t, ino_t>> visited;
  const auto first_visit = [&](const struct stat& info) {
    return visited.emplace(info.st_dev, info.st_ino).second;
  };
  std::vector<char> listing;
  std::string path = folder.native();
  std::vector<Level> levels;
  first_visit(folder_info);
  levels.push_back({trust::names_in(path.c_str(), listing), 0, path.size(), false, {}, {}});
  // A tree deeper than `kDeepestFolders` is refused where it would go
  // deeper, named as the folder to enter: one of folders alone reaches the
  // longest path first, where the name past it is refused.
  const auto too_deep = [&](const std::filesystem::path& entered,
                            const std::filesystem::path& entered_via) {
    return fail(fmt::format("pastas demais umas dentro das outras (mais de {}): {}",
                            kDeepestFolders, shown_path(folder_, entered, true, entered_via)));
  };
  while (!levels.empty()) {
    auto& level = levels.back();
    if (level.next == level.names.size()) {
      if (level.linked) {
        path = std::move(level.outer_path);
        via = std::move(level.outer_via);
      }
      levels.pop_back();
      continue;
    }
    const std::size_t length = level.length;
    const std::string name = std::move(level.names[level.next++]);
    path.resize(length);
    if (!path.ends_with('/')) path += '/';
    path += name;
    const std::filesystem::path at(path);
    struct stat info {};
    // A name met on the way to a listed file is known already. A name whose
    // status the launcher cannot ask, the client, run as the same user,
    // cannot read either.
    if (const auto known = seen_.find(path); known != seen_.end()) {
      if (!known->second.exists) continue;
      info = known->second.info;
    } else if (const auto looked = ops_.link_status(at, info)) {
      // Past the longest path the system opens, the launcher cannot see
      // what stands there, while the client, reading from the game folder,
      // may.
      if (looked == std::errc::filename_too_long) {
        return fail(fmt::format("caminho longo demais (mais de {} bytes): {}", PATH_MAX - 1,
                                shown_path(folder_, at, false, via)));
      }
      continue;
    }
    if (S_ISLNK(info.st_mode)) {
      // Its owner alone may remove it and make it lead elsewhere: another
      // user's could only have been made while the folder was open to them.
      if (!trust::owned_by_trusted(info, Owners::kUserOrRoot)) {
        return fail(
            distrust(Trusted::kFile, Writers::kAnotherOwner, shown_path(folder_, at, false, via)));
      }
      int links = 0;
      auto reached = walk(at.parent_path(), name, Rule::kInside, Rule::kInside, links, via);
      if (!reached) return fail(std::move(reached.error()));
      if (!reached->whole || !reached->exists) continue;
      if (S_ISDIR(reached->info.st_mode)) {
        if (!first_visit(reached->info)) continue;
        if (levels.size() == kDeepestFolders) return too_deep(reached->name, reached->via);
        Level linked{{}, 0, 0, true, std::move(path), std::exchange(via, reached->via)};
        path = reached->name.native();
        linked.names = trust::names_in(path.c_str(), listing);
        linked.length = path.size();
        levels.push_back(std::move(linked));
        continue;
      }
      // Anything else the client may read as a file: judged by the status
      // the walk took of it, where the link to it ends.
      if (listed.contains(reached->name.native())) continue;
      if (auto judged = judge_file(reached->name, reached->info, reached->via); !judged) {
        return judged;
      }
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      if (auto judged = judge(at, info, Rule::kInside, via); !judged) {
        return fail(std::move(judged.error()));
      }
      if (!first_visit(info)) continue;
      if (levels.size() == kDeepestFolders) return too_deep(at, via);
      levels.push_back({trust::names_in(path.c_str(), listing), 0, path.size(), false, {}, {}});
      continue;
    }
    if (listed.contains(path)) {
      seen_.insert_or_assign(path, Seen{true, info, {}, {}});
      continue;
    }
    if (auto judged = judge_file(at, info, via); !judged) return judged;
  }
  return {};
}

Result<void> Trust::judge_file(const std::filesystem::path& path, const struct stat& info,
                               const std::filesystem::path& via) {
  const auto writers = writers_of(path, info);
  if (!writers) return fail(writers.error());
  if (*writers == Writers::kOwnerOnly) return {};
  return fail(distrust(Trusted::kFile, *writers, shown_path(folder_, path, false, via)));
}

Result<std::optional<struct stat>> Trust::status(const std::filesystem::path& path) {
  auto seen = look(path);
  if (!seen) return fail(std::move(seen.error()));
  if (!(*seen)->exists) return std::nullopt;
  return (*seen)->info;
}

void Trust::forget(const std::filesystem::path& path) {
  seen_.erase(path.native());
  mounts_.erase(path.native());
}

void Trust::made(const std::filesystem::path& path) {
  forget(path);
  made_.insert(path.native());
}

Result<bool> Trust::same_mount(const std::filesystem::path& from, const std::filesystem::path& to) {
  using Mount = std::pair<std::uint64_t, std::optional<std::uint64_t>>;
  const auto mount_of = [&](std::filesystem::path path) -> Result<Mount> {
    // A folder the launcher made lies where its parent lies.
    while (made_.contains(path.native()) && path.has_relative_path()) path = path.parent_path();
    if (const auto known = mounts_.find(path.native()); known != mounts_.end()) {
      return known->second;
    }
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &info) != 0) {
      return fail(Error::from_errno(errno, path));
    }
    Mount mount{makedev(info.stx_dev_major, info.stx_dev_minor), std::nullopt};
    // Older systems do not tell the mount; the device then decides alone.
    if ((info.stx_mask & STATX_MNT_ID) != 0) mount.second = info.stx_mnt_id;
    mounts_.emplace(path.native(), mount);
    return mount;
  };
  auto a = mount_of(from);
  if (!a) return fail(std::move(a.error()));
  auto b = mount_of(to);
  if (!b) return fail(std::move(b.error()));
  if (a->first != b->first) return false;
  if (a->second && b->second) return *a->second == *b->second;
  return true;
}

namespace trust {

// A listed file as it stands, by the status of the file opened at its name
// (a link is not followed: the run never verifies through one).
Result<void> check_listed_file(Trust& trust, const Trust::Walk& folder,
                               const std::filesystem::path& relative) {
  if (!folder.whole || !folder.exists || !S_ISDIR(folder.info.st_mode)) return {};
  const auto path = folder.name / relative.filename();
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return fail(Error::from_errno(errno, path));
  }
  auto judged = [&]() -> Result<void> {
    struct stat info {};
    if (const auto looked = trust.ops().status(fd, info)) {
      return fail(Error::from_os(looked, path));
    }
    const auto shown = shorten_middle(relative.generic_string());
    if (!S_ISREG(info.st_mode)) {
      return fail(fmt::format("o destino não é um arquivo comum: {}", shown));
    }
    auto writers = trust.writers_of(fd, info);
    if (!writers) return fail(std::move(writers.error()).in_file(path));
    if (*writers == Writers::kOwnerOnly) return {};
    return fail(distrust(Trusted::kFile, *writers, shown));
  }();
  ::close(fd);
  return judged;
}

}  // namespace trust

Result<void> check_installation(Trust& trust, const GameFiles& game, ListedFiles listed) {
  // Where the listed files and the client lie, resolved: the data folder's
  // walk leaves them to their own checks.
  std::unordered_set<std::string> own_checks;
  const auto reach_folder_of = [&](const std::filesystem::path& file) -> Result<Trust::Walk> {
    auto folder = trust.reach(file.parent_path());
    if (!folder) return fail(std::move(folder.error()));
    if (auto refused = trust.refuse_link_to_nowhere(*folder); !refused) {
      return fail(std::move(refused.error()));
    }
    if (folder->whole && folder->exists && S_ISDIR(folder->info.st_mode)) {
      own_checks.insert((folder->name / file.filename()).native());
    }
    return folder;
  };
  for (const auto& file : game.files) {
    auto folder = reach_folder_of(file);
    if (!folder) return fail(std::move(folder.error()));
    // The client is judged as the client, where it is started.
    if (listed == ListedFiles::kAndThemselves && file != game.client) {
      if (auto checked = trust::check_listed_file(trust, *folder, file); !checked) return checked;
    }
  }
  if (auto folder = reach_folder_of(game.client); !folder) {
    return fail(std::move(folder.error()));
  }
  if (auto checked = trust.data_folder(game.data_folder, own_checks); !checked) return checked;
  // The name is followed as the client follows it.
  auto settings = trust.reach(kSettingsFile);
  if (!settings) return fail(std::move(settings.error()));
  if (!settings->exists) return {};
  const auto writers = trust.writers_of(settings->name, settings->info);
  if (!writers) return fail(writers.error());
  if (*writers == Writers::kOwnerOnly) return {};
  if (*writers == Writers::kAnotherOwner) {
    // Its keys are another user's to choose: not read, nor kept. The player
    // takes it, as it is, with one command.
    return fail(
        fmt::format("{} ({}): {}: sudo chown {}:{} -- {} a devolve a você",
                    distrust_reason(Trusted::kSettings, *writers), user_name(settings->info.st_uid),
                    kSettingsFile, ::geteuid(), ::getegid(),
                    escape_controls(shell_word((trust.folder() / kSettingsFile).string()))));
  }
  return fail(distrust(Trusted::kSettings, *writers, kSettingsFile));
}

}  // namespace merovance
