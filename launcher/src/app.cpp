#include <merovance/app.hpp>

#include <merovance/client_start.hpp>
#include <merovance/log.hpp>
#include <merovance/update.hpp>

#include <fmt/format.h>

#include <system_error>
#include <thread>

namespace merovance {
namespace app {

// How long after a start "Jogar" does nothing: longer than a double click.
constexpr std::chrono::milliseconds kPlayPause{500};

}  // namespace app

std::string human_size(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024;
  constexpr std::uint64_t kMega = kKilo * 1024;
  constexpr std::uint64_t kGiga = kMega * 1024;
  const auto n = static_cast<double>(bytes);
  if (bytes < kKilo) return fmt::format("{} B", bytes);
  if (bytes < kMega) return fmt::format("{:.1f} KB", n / static_cast<double>(kKilo));
  if (bytes < kGiga) return fmt::format("{:.1f} MB", n / static_cast<double>(kMega));
  return fmt::format("{:.2f} GB", n / static_cast<double>(kGiga));
}

LauncherApp::Worker LauncherApp::update_worker(UpdateOptions options) {
  return [options = std::move(options)](std::stop_token stop, UiSender sender) {
    run_update_worker(std::move(stop), std::move(sender), options);
  };
}

LauncherApp::LauncherApp(Worker worker) : LauncherApp(std::move(worker), ui_channel()) {}

LauncherApp::LauncherApp(Worker worker, std::pair<UiSender, UiReceiver> queue)
    : receiver(std::move(queue.second)),
      sender(std::move(queue.first)),
      worker_(std::move(worker)) {
  start_update();
}

void LauncherApp::start_update() {
  if (busy) return;
  changed_ = true;
  busy = true;
  error.reset();
  notice.reset();
  client_path.reset();
  downloaded = 0;
  total = 0;
  try {
    // The run before has sent its last message (`busy` is false), so the
    // assignment's join of it is immediate.
    thread_ = std::jthread(worker_, sender);
  } catch (const std::system_error& e) {
    busy = false;
    error = fmt::format("Não foi possível iniciar a atualização: {}", e.code().message());
    log_error(*error);
  }
}

void LauncherApp::apply_messages() {
  while (auto message = receiver.try_receive()) apply(std::move(*message));
}

void LauncherApp::apply(UiMessage message) {
  std::visit(
      [this](auto&& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, UiMessage::Status>) {
          status = std::move(m.text);
        } else if constexpr (std::is_same_v<T, UiMessage::Progress>) {
          current_file = std::move(m.file);
          downloaded = m.downloaded;
          total = m.total;
        } else if constexpr (std::is_same_v<T, UiMessage::Finished>) {
          status = "Tudo pronto para jogar.";
          if (!m.notice.empty()) notice = std::move(m.notice);
          version = std::move(m.version);
          client_path = m.client;
          verified_ = std::move(m);
          busy = false;
        } else {
          status = "A atualização não foi concluída.";
          error = std::move(m.text);
          busy = false;
        }
      },
      std::move(message.value));
}

void LauncherApp::update() {
  apply_messages();
  changed_ = false;
  draw();
  redraw_ = changed_;
}

void LauncherApp::play() {
  if (!client_path || std::chrono::steady_clock::now() < play_ready_at_) return;
  auto started = start_verified_client(verified_);
  // Counted from the end of the start, so that clicks that waited in the
  // queue while the client was checked are part of the same press.
  play_ready_at_ = std::chrono::steady_clock::now() + app::kPlayPause;
  if (!started) {
    changed_ = true;
    error = fmt::format("Não foi possível abrir o jogo: {}", to_string(started.error()));
    log_error(*error);
  }
}

void LauncherApp::key(Key key) { keys_.push_back(key); }

}  // namespace merovance
