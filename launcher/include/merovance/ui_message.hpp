// What an update run reports to the window, and the queue that carries it.
//
// Owns: `UiMessage` and an unbounded first-in-first-out queue with a sending
// end (`UiSender`, copyable, one per worker and one kept by the window) and a
// receiving end (`UiReceiver`, the window's). Threads: any thread may send;
// the receiving end belongs to one thread. A send never blocks and is dropped
// without a word once the receiving end is gone; `try_receive` never blocks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace merovance {

struct UiMessage {
  // A new status line.
  struct Status {
    std::string text;
    friend bool operator==(const Status&, const Status&) = default;
  };
  // Bytes of the current transfer received so far: a file, its `path` the
  // manifest's and `total` its `size`, or the manifest, `file` its name and
  // `total` the length its server announced (0 when none). Empty, with both
  // counts 0, once the manifest is read.
  struct Progress {
    std::string file;
    std::uint64_t downloaded = 0;
    std::uint64_t total = 0;
    friend bool operator==(const Progress&, const Progress&) = default;
  };
  // The run succeeded: the manifest's version, the client program's full
  // path, and what "Jogar" checks again before it starts the program: the
  // installation folder it must lie in (resolved), the SHA-256 of its bytes,
  // and what the client reads besides: the listed files (relative to the
  // folder) and the data folder, as the settings name it. `notice`: what the
  // player should know of the game folder, shown beside the finished run,
  // one line each (its disk lets others hold the launcher's lock, settings
  // it could not read kept aside, what it put aside and could not remove);
  // empty when nothing.
  struct Finished {
    std::string version;
    std::filesystem::path client;
    std::filesystem::path folder;
    std::string sha256;
    std::vector<std::filesystem::path> files;
    std::string data_folder;
    std::string notice;
    friend bool operator==(const Finished&, const Finished&) = default;
  };
  // The run failed: its error chain rendered.
  struct Failed {
    std::string text;
    friend bool operator==(const Failed&, const Failed&) = default;
  };

  std::variant<Status, Progress, Finished, Failed> value;

  friend bool operator==(const UiMessage&, const UiMessage&) = default;
};

namespace detail {
struct UiQueue;
}

class UiReceiver;

class UiSender {
 public:
  void send(UiMessage message) const;

 private:
  friend std::pair<UiSender, UiReceiver> ui_channel();
  explicit UiSender(std::shared_ptr<detail::UiQueue> queue) : queue_(std::move(queue)) {}
  std::shared_ptr<detail::UiQueue> queue_;
};

class UiReceiver {
 public:
  UiReceiver(UiReceiver&&) noexcept = default;
  UiReceiver& operator=(UiReceiver&&) = delete;
  UiReceiver(const UiReceiver&) = delete;
  UiReceiver& operator=(const UiReceiver&) = delete;
  ~UiReceiver();

  // The oldest waiting message, or nothing when none waits.
  [[nodiscard]] std::optional<UiMessage> try_receive();

 private:
  friend std::pair<UiSender, UiReceiver> ui_channel();
  explicit UiReceiver(std::shared_ptr<detail::UiQueue> queue) : queue_(std::move(queue)) {}
  void close();
  std::shared_ptr<detail::UiQueue> queue_;
};

// A new queue: its sending and receiving ends.
[[nodiscard]] std::pair<UiSender, UiReceiver> ui_channel();

// Sends `UiMessage::Status` with a copy of `text`, its control characters
// escaped (`escape_controls`): statuses name paths the manifest gives.
void send_status(const UiSender& sender, std::string_view text);

}  // namespace merovance
