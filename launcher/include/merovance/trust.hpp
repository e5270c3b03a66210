// Whom the launcher trusts with what the client reads: the one rule of who
// may change a file or a folder, the texts that say why one is refused, and
// the walk that judges every folder on a path, from the root down.
//
// Owns: `Writers`, `Trusted` with its texts (`distrust`), `Trust` (what one
// run, or one start of the client, has learnt of folders and groups) and
// `check_installation`. Threads: a `Trust` belongs to the thread that made
// it; the free functions hold no state.
// Failure: a refusal is an error whose text gives the reason, then what it
// concerns, named from the game folder; an error of the system names its
// file or folder.
#pragma once

#include <merovance/error.hpp>
#include <merovance/file_ops.hpp>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace merovance {

// Who besides the launcher's user may change a file or a folder, from its
// status.
enum class Writers : std::uint8_t {
  kOwnerOnly,      // owned by a trusted owner, writable by its owner alone
  kAnotherOwner,   // owned by someone the rule does not trust
  kGroupOrOthers,  // its group or others may write it
  kAccessList,     // its group bits are the mask of an access list, which may let others write
};

// Who may own what the launcher trusts. Anything it reads or starts may be
// its user's or root's: no one else can change those. The staging folder
// must be its user's own: the launcher sets its mode to keep others out and
// makes every file of its own there, and in a folder of root's it could do
// neither.
enum class Owners : std::uint8_t { kUserOrRoot, kUserAlone };

// What is judged, as a refusal names it.
enum class Trusted : std::uint8_t {
  kGameFolder,   // the game folder itself, named in words
  kFolder,       // any other folder: inside the game folder (the staging folder's
                 // too), where a link inside it leads or leads through, or on the
                 // way to a data folder named whole
  kFolderAbove,  // a folder on the way from the root to the game folder
  kSettings,     // the client's settings file
  kClient,       // the client program
  kFile,         // a file the client reads: one the manifest lists, or any name
                 // below the data folder
};

// Why something of `kind` that `writers` may change is refused, without the
// name: "a pasta do jogo pode ser alterada por outros usuários", "a pasta
// pertence a outro usuário", "a pasta que contém o jogo pode ser alterada
// por outros usuários", "o cliente pertence a outro usuário", "a pasta tem
// uma lista de acesso que pode deixar outros alterá-la" … Empty for
// `kOwnerOnly`.
[[nodiscard]] std::string_view distrust_reason(Trusted kind, Writers writers);

// The whole refusal: the reason, then ": " and `shown`, except for the game
// folder, which the reason names.
[[nodiscard]] std::string distrust(Trusted kind, Writers writers, std::string_view shown);

// A path as errors name it: inside the game folder `folder`, relative to it
// with "/" ("bin/", ".update/data/"); the game folder itself in words ("a
// pasta do jogo"); anything else whole. A folder gets a "/" after it. Where
// a link inside the game folder, `via`, led to `path` outside it, the link
// follows: "/srv/shared/ (pelo link data/texture)".
[[nodiscard]] std::string shown_path(const std::filesystem::path& folder,
                                     const std::filesystem::path& path, bool is_folder,
                                     const std::filesystem::path& via = {});

// The rule, and what one run (or one start of the client) has learnt by it.
//
// A file or a folder is trusted when a trusted owner (`Owners`) owns it and
// no one else may write it: anyone else who may write it could change it
// after it was checked. The group's write bit counts as the owner's alone
// when the group is the user-private group of its owner: the owner's
// primary group, with the owner's name, listing no other member, the
// primary group of no other account the system lists (`FileOps::accounts`,
// read once per `Trust`), and the file carries no access control list
// beyond its mode: with one, the group bits show only the list's mask, and
// the list may let named users and groups write (`Writers::kAccessList`).
// What is trusted there is what the system's account databases list: an
// account that a network directory answers only when asked by name (one
// that does not enumerate its accounts) is not seen, and where such an
// account has the group as its primary group, its write is taken for the
// owner's.
// The folders above the game folder, and those a link inside it leads
// through, may also be sticky (/tmp's): others may add names there but
// never rename or remove the player's. In the game folder, where the client
// reads whatever names it finds, they may not, nor may the folder a link
// stands for.
//
// Every folder on a path is judged from the root down, as the system walks
// it: a link is followed, and the folders on the path it leads to are
// judged too, the folder it stands for by the rule of the name it stands
// at. Where such a path, away from the game folder, ends at a missing name,
// the folder it is missing from is judged as the folder a name inside
// stands for (sticky is not enough there): whoever may add names to it
// could make what the path leads to after the check. There, too, a link in
// a sticky folder others may add to must be of a trusted owner: its owner
// may remove it and make it lead elsewhere. Each name's status is
// asked once and kept, and each group's answer, so that a path costs one
// status call for each name it has not met yet; the names below the data
// folder are asked once by its walk and not kept, but the listed files',
// which the run looks at next.
class Trust {
 public:
  explicit Trust(FileOps& ops = real_file_ops()) : ops_(ops) {}

  // Who besides the launcher's user may change the file or folder at the
  // name `path` (a link not followed), whose status is `info`. An error of
  // the system names `path`.
  [[nodiscard]] Result<Writers> writers_of(const std::filesystem::path& path,
                                           const struct stat& info,
                                           Owners owners = Owners::kUserOrRoot);
  // The same of the open file `fd`; an error names no file.
  [[nodiscard]] Result<Writers> writers_of(int fd, const struct stat& info,
                                           Owners owners = Owners::kUserOrRoot);

  // Judges every folder from the root to the game folder `folder` and
  // resolves it; from then on paths are judged as inside or above it. "a
  // pasta que contém o jogo pode ser alterada por outros usuários: /srv/",
  // "a pasta do jogo pertence a outro usuário".
  [[nodiscard]] Result<std::filesystem::path> enter(const std::filesystem::path& folder);
  // The game folder, resolved; empty before `enter`.
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

  // Where a walk ended.
  struct Walk {
    std::filesystem::path folder;  // the last folder it reached, resolved
    struct stat folder_info {};    // its status
    std::filesystem::path name;    // the name it ended at, resolved: `folder` or a name in it
    bool exists = false;           // whether `name` exists
    struct stat info {};           // the status of `name`, when it exists
    bool whole = false;            // every name before the last was a folder
    std::filesystem::path via;     // the first link inside the game folder it followed
    // Where `name` does not exist: the link of the path walked (resolved up
    // to it) whose text led there, when it lies on a link's way rather
    // than being a name of the path itself, and where that link leads
    // (`name` and the rest of the texts on its way); and whether the walk
    // gave up at the link `name`, past `kMostLinks` links (a loop).
    std::filesystem::path link;
    std::filesystem::path leads_to;
    bool too_many_links = false;
  };

  // The most links one path follows, as the system follows them.
  static constexpr int kMostLinks = 40;
  // The most folders, one inside the other, the walk below the data folder
  // is in at once, the data folder and those reached through links
  // counted: a path of folders alone passes the longest path the system
  // opens (4,095 bytes) before it is this deep.
  static constexpr std::size_t kDeepestFolders = 2048;

  // Judges every folder on the way to `relative` below the game folder, and
  // `relative` itself when it is a folder, as far as they exist: a name that
  // is missing or not a folder ends the walk (what the launcher makes there
  // it makes at its own mode, and the step that needs a folder says so). A
  // link at the last name is followed too, so that the walk ends at what the
  // name stands for.
  [[nodiscard]] Result<Walk> reach(const std::filesystem::path& relative);

  // The refusal of a folder the walk `walk` was to reach, when a link on its
  // way leads nowhere (`Walk::link`): the launcher never makes what a link
  // leads to. "a pasta é um link para um caminho que não existe: data/ (leva
  // a /home/player/gone/data)", "a pasta é um link que passa por links
  // demais: data/"; none where the walk reached it, or where the folder
  // itself is missing and can be made.
  [[nodiscard]] Result<void> refuse_link_to_nowhere(const Walk& walk) const;

  // Judges the data folder `data_folder` (from the game folder, or whole
  // when absolute; none when empty) and every name below it, where the
  // client reads any file it finds before the archive: every folder, and
  // every other name by its owner and mode, from the status the walk asks
  // for anyway ("o arquivo pertence a outro usuário: data/planted.bmp"); a
  // link by its owner ("o arquivo pertence a outro usuário: data/link.bmp")
  // and by where it ends, the folders on its way judged as folders, and
  // where its end is missing, the folder it would be made in. The files at
  // the resolved paths `listed` are left to their own check; their statuses
  // are kept (`status`). A data folder that is a link leading nowhere is
  // refused (`refuse_link_to_nowhere`). What the walk holds grows with the
  // depth of the folders alone; a tree deeper than `kDeepestFolders` is
  // refused: "pastas demais umas dentro das outras (mais de 2048):
  // /srv/chain/d2047/ (pelo link data/next)", and so is a name whose path,
  // from the root with links resolved, is longer than the system opens, as
  // any tree of folders alone that deep has: "caminho longo demais (mais de
  // 4095 bytes): data/a/a/…/a/a".
  [[nodiscard]] Result<void> data_folder(std::string_view data_folder,
                                         const std::unordered_set<std::string>& listed = {});

  // The status of the name `path` itself, a link not followed, asked once;
  // none when nothing stands there.
  [[nodiscard]] Result<std::optional<struct stat>> status(const std::filesystem::path& path);
  // Whether the status of `path` is known already.
  [[nodiscard]] bool knows(const std::filesystem::path& path) const {
    return seen_.contains(path.native());
  }

  // Forgets what it knew of `path`, which the launcher has changed.
  void forget(const std::filesystem::path& path);
  // Notes that the launcher made the folder `path` itself: it lies on its
  // parent's disk.
  void made(const std::filesystem::path& path);
  // Whether a rename can move a file from the folder `from` to the folder
  // `to` (both resolved): on one mount of one file system.
  [[nodiscard]] Result<bool> same_mount(const std::filesystem::path& from,
                                        const std::filesystem::path& to);

  [[nodiscard]] FileOps& ops() { return ops_; }

 private:
  // What one status call showed of a name.
  struct Seen {
    bool exists = false;
    struct stat info {};
    std::filesystem::path link;       // the text of a link
    std::optional<bool> access_list;  // whether it carries one, once asked
  };
  // The rule a folder outside the game folder is judged by, where its place
  // does not decide: on the way to the game folder (`kAbove`, sticky
  // allowed), on the way a link inside it leads or to a data folder named
  // whole (`kAway`, sticky allowed), the folder a name inside stands for
  // (`kInside`), the game folder (`kGame`).
  enum class Rule : std::uint8_t { kAbove, kAway, kInside, kGame };

  Result<const Seen*> look(const std::filesystem::path& path);
  Result<Walk> walk(std::filesystem::path at, const std::filesystem::path& rest, Rule passing,
                    Rule last, int& links, std::filesystem::path via = {});
  Result<void> judge(const std::filesystem::path& path, const struct stat& info, Rule rule,
                     const std::filesystem::path& via);
  Result<void> below(const std::filesystem::path& folder, const struct stat& folder_info,
                     std::filesystem::path via, const std::unordered_set<std::string>& listed);
  // A name below the data folder that is no folder, as the client may read
  // it: by its owner and mode.
  Result<void> judge_file(const std::filesystem::path& path, const struct stat& info,
                          const std::filesystem::path& via);
  // The rule, where `access_list` tells whether the file carries an access
  // control list; asked only when the answer depends on it.
  Result<Writers> writers_by(const struct stat& info, Owners owners,
                             const std::function<std::error_code(bool&)>& access_list);
  bool group_of_owner_alone(gid_t group, uid_t owner);

  FileOps& ops_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, Seen> seen_;
  std::map<std::pair<gid_t, uid_t>, bool> groups_;
  // The system's accounts, read when the group rule first needs them; when
  // they cannot be read, no group counts as anyone's alone.
  bool accounts_read_ = false;
  bool accounts_listed_ = false;
  std::vector<Account> accounts_;
  std::unordered_set<std::string> made_;
  std::unordered_map<std::string, std::pair<std::uint64_t, std::optional<std::uint64_t>>> mounts_;
};

// What the client reads of the game folder, as the last run found it.
struct GameFiles {
  std::vector<std::filesystem::path> files;  // the listed files, relative
  std::filesystem::path client;              // relative
  std::string data_folder;                   // as the settings name it
};

// Whether the listed files are judged themselves, or only their folders.
enum class ListedFiles : std::uint8_t { kFoldersOnly, kAndThemselves };

// Judges, by `trust`, which has entered the game folder: the folders down
// to every listed file and to the client, the data folder and every name
// below it but the listed files and the client (`Trust::data_folder`), and
// the settings file "config.json" ("a configuração pode ser alterada por
// outros usuários: config.json"); with `kAndThemselves` also each listed
// file but the client as it stands, by the status of the file opened at its
// name ("o arquivo pode ser alterado por outros usuários: data/data.grf"; a
// link or anything but a regular file: "o destino não é um arquivo comum:
// …"). Without it a listed file is left to the run, which downloads one it
// does not trust again. The first that fails is the error.
[[nodiscard]] Result<void> check_installation(Trust& trust, const GameFiles& game,
                                              ListedFiles listed);

}  // namespace merovance
