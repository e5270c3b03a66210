// The update run: every managed file verified and, where it differs,
// downloaded to a part file, checked for size and SHA-256 and swapped in;
// then the client's settings, the version marker and the client program.
//
// Owns: `update_files`, the worker entry, and the path and digest helpers
// the run is made of. Threads: a run executes on a worker thread of its own
// and shares nothing with the window but its sending end of the queue and
// the stop token the window uses to end it when it closes.
// Failure: the first failure ends the run as an error chain; the worker
// sends it to the window rendered. Files activated before stay activated.
#pragma once

#include <merovance/error.hpp>
#include <merovance/options.hpp>
#include <merovance/ui_message.hpp>

#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>

namespace merovance {

// The staging folder of part files and the version marker, inside the
// installation folder beside the settings file (`kSettingsFile`).
inline constexpr const char* kStagingFolder = ".update";
inline constexpr const char* kVersionMarker = ".merovance-version";

// Checks a path the manifest gives. Both slash and backslash separate
// components. Refused: an empty or absolute path ("caminho inválido no
// manifesto"); a leading separator, drive letter or "." component, or a ".."
// component anywhere ("caminho inseguro: {path}"); an archive other than
// "data/data.grf" in any letter case ("GRF não autorizado pelo atualizador:
// {path}"). Accepted paths come back as their plain components joined by "/"
// (repeated separators and "." components dropped), letter case kept. Paths
// and texts the run quotes in its messages are shortened (`shorten_middle`).
[[nodiscard]] Result<std::filesystem::path> safe_relative_path(std::string_view text);

// Where a managed file is downloaded to: the staging folder joined with its
// relative path, the extension replaced by "part". A target whose folder lies
// on another disk (a folder linked there) is downloaded beside itself
// instead, its extension replaced by "merovance-part", since a rename cannot
// move a file between disks.
[[nodiscard]] std::filesystem::path part_file_path(const std::filesystem::path& staging,
                                                   const std::filesystem::path& relative);
// Where earlier versions kept the old file of a target while they replaced
// it: its extension replaced by "merovance-backup". Nothing is written there
// now; what a stopped run left there (`remove_old_backup`) is removed once
// the target is current.
[[nodiscard]] std::filesystem::path backup_path(const std::filesystem::path& target);

// The SHA-256 of the bytes of the open file `fd`, from its offset to its
// end, as 64 lower-case hexadecimal digits, read in 256 KiB blocks. Files are
// hashed through the descriptor the run checked or wrote them with, never
// opened again by name. The error of a read is the system's text alone, the
// caller names the file.
[[nodiscard]] Result<std::string> sha256_descriptor(int fd);

// One run, reported through `sender`; sends `UiMessage::Finished` on success.
// First every folder from the root down to the game folder must pass the
// trust rule (`Trust::enter`), before anything is made there, so that a
// run that refuses it (one as root in the player's folder) leaves nothing;
// where the game folder shows others' write, its disk is looked at first,
// and one that keeps no modes is named instead ("o disco da pasta do jogo
// não guarda as permissões dos arquivos, …", with the mount options to
// use). Then the game folder is locked through its lock file,
// ".merovance-lock", the launcher's user's alone (`RunLock`): a second
// launcher on the same folder fails at once, saying another launcher is
// updating the folder, and a lock others may take on the folder
// itself changes nothing, though the run holds that lock too where it is
// free, as the previous version took it; a folder that cannot take the
// file is said so ("não foi possível escrever na pasta do jogo: {system
// text}"). Then what stopped runs left in the game folder is removed (an
// empty regular file of the launcher's user at a probe's name, and what a
// run put aside to remove); then a file made in the game folder for the
// launcher's user alone shows whether its disk keeps modes: where it shows
// group or other write, the run ends before anything is fetched; where it
// shows others may read, the log says once that others can hold the lock,
// with the mount options, and so does the finished run
// (`UiMessage::Finished::notice`). From the moment the staging folder is
// made its user's own to the end of the run it is locked too, as earlier
// versions lock it for their whole run, so that one of those and this one
// never work on the folder at once. Before the staging folder is made the
// user's own, a folder found at the name of one of the launcher's own files
// (the settings file, its part file, the version marker) ends the run,
// naming it, its owner and the command that moves it away ("há uma pasta de
// root no lugar de um arquivo do launcher: .merovance-version: …"). A
// staging folder of another user's (root's, after a run under sudo) is
// replaced as one open to others is (`make_own_folders`); one that is a
// mount point is never moved: narrowed in place where it is the user's,
// refused otherwise. A settings file the user may not read is kept aside
// and a new one made (`update_connection_config`). The finished run says
// beside "Jogar" (`UiMessage::Finished::notice`, one line each) where a
// settings file kept aside went, and, while anything the launcher put
// aside to remove is still in the game folder (another user's files in
// it), where the space goes and the one command that frees it.
// Before any download, a manifest is refused that names one of the
// launcher's own files (the settings file with its part file and backup,
// the version marker, the lock file, the disk's probe, the names a run puts
// what it removes aside at, the names settings it could not read are kept
// at, the staging folder and anything under it, a
// name with the extension "merovance-backup" or
// "merovance-part": "caminho reservado ao atualizador: {path}"), or one file
// twice with two digests (separators unified, letter case ignored: "arquivo
// listado duas vezes com SHA-256 diferentes: {path}" or "… {path} e {other
// path}"). A managed file that is a link, a folder or a device is refused
// before anything is fetched for it. The folders down to every managed file
// and to the client, the data folder the manifest names with every folder
// below it, and the settings file must pass the trust rule
// (`check_installation`), or the run ends naming the first that fails. The
// staging folder and its folders are the launcher's user's alone
// (`make_own_folders`: one found open to others is replaced by a new one),
// folders of managed files are made at 0755, and
// every file the run writes at 0644, whatever the umask.
// A file counts as current when its SHA-256 matches and no one but its
// owner, the launcher's user or root, may write it (`Trust::writers_of`); any other
// is downloaded again, into a file its owner alone may write, once it is
// known that the launcher may put a new file there ("não é possível
// substituir o arquivo: {folder}: {system text}" otherwise, before anything is
// fetched for it). A download is hashed through the descriptor it was written
// with, and renamed only while its name still stands for that file. A file
// already current is reported, in the status and in the log, as "Verificado:
// {path}".
// The launcher's own names (part files, the settings part file, the version
// marker, the staging folder and its folders) are never written through a
// link planted there: the link is removed and the launcher's own file or
// folder made in its place. Errors of the system name their file. Progress
// counts the bytes received, of the manifest and of each file, and is sent
// at every block written and, between blocks, at most every tenth of a
// second while bytes arrive. A download that fails
// for want of disk space removes its part file. A stop requested on `stop`
// ends the run between files or during a transfer with "atualização
// cancelada"; files activated before stay activated.
[[nodiscard]] Result<void> update_files(const UiSender& sender, const UpdateOptions& options,
                                        std::stop_token stop = {});

// The body of the worker thread: runs `update_files` and sends
// `UiMessage::Failed` with the rendered chain when it fails.
void run_update_worker(std::stop_token stop, UiSender sender, UpdateOptions options);

}  // namespace merovance
