#include <kelvanor/network/network_loop.hpp>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

#include "asio/connection.hpp"

namespace kelvanor::network {
namespace {

using Clock = std::chrono::steady_clock;
using game::event::GameEvent;
using Bytes = std::vector<std::uint8_t>;

spdlog::logger& loop_log() {
  static const auto log = common::logger("kelvanor_network");
  return *log;
}

// The connection with its one read, which stays pending across the loop's
// turns: its outcome waits in `completed` until the loop serves it.
struct Link {
  Link(Connection c, std::uint32_t id) : connection(std::move(c)), id(id) {}
  Connection connection;
  // The number the connect command gave it, which its events carry.
  std::uint32_t id;
  bool reading = false;
  bool dropped = false;
  // A disconnect asked for it: what the server had sent is still read, up
  // to a bound, before it goes.
  bool closing = false;
  std::size_t drained = 0;
  // Its pending read found nothing to read once already.
  bool settled = false;
  // When the wait for the rest of an undecided preamble ends (framing.hpp).
  std::optional<Clock::time_point> preamble_due;
  std::optional<ReadOutcome> completed;
  std::function<void()> notify;
};

asio::awaitable<void> read_once(std::shared_ptr<Link> link) {
  ReadOutcome outcome = co_await link->connection.read_chunk();
  link->reading = false;
  if (link->dropped) co_return;
  link->completed = std::move(outcome);
  if (link->notify) link->notify();
}

class Loop {
 public:
  Loop(asio::any_io_executor executor, Clock::time_point start,
       common::Receiver<NetworkCommand> commands, common::Sender<GameEvent> events,
       packets::PacketVer packetver, std::uint32_t delay_ms, NetworkOptions options,
       std::stop_token stop)
      : executor_(std::move(executor)),
        start_(start),
        commands_(std::move(commands)),
        events_(std::move(events)),
        packetver_(packetver),
        delay_(std::chrono::milliseconds(delay_ms)),
        period_(options.keepalive_period),
        wake_(std::make_shared<asio::steady_timer>(executor_)),
        stop_(std::move(stop)) {}

  asio::awaitable<void> run();

 private:
  struct DelayedEvent {
    Clock::time_point due;
    GameEvent event;
  };
  struct DelayedSend {
    Clock::time_point due;
    Bytes bytes;
  };

  // Cancelling the wake timer ends the loop's wait; a cancel while nobody
  // waits is lost, so the loop looks at every source before it waits.
  std::function<void()> waker() const {
    return [weak = std::weak_ptr<asio::steady_timer>(wake_)] {
      if (const auto timer = weak.lock()) timer->cancel();
    };
  }

  asio::awaitable<void> wait_until(Clock::time_point deadline) {
    std::error_code ignored;
    wake_->expires_at(deadline);
    co_await wake_->async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  }

  void deliver_due_events(Clock::time_point now) {
    while (!delayed_events_.empty() && delayed_events_.front().due <= now) {
      events_.send(std::move(delayed_events_.front().event));
      delayed_events_.pop_front();
    }
  }

  asio::awaitable<void> send_due_messages(Clock::time_point now) {
    std::vector<Bytes> due;
    while (!delayed_sends_.empty() && delayed_sends_.front().due <= now) {
      due.push_back(std::move(delayed_sends_.front().bytes));
      delayed_sends_.pop_front();
    }
    // A closing link takes nothing more: the messages were for it.
    if (!link_ || link_->closing) co_return;
    for (const auto& bytes : due) {
      if (!co_await send_now(bytes, "delayed send error")) co_return;
    }
  }

  [[nodiscard]] std::optional<Clock::time_point> next_due() const {
    std::optional<Clock::time_point> due;
    if (!delayed_events_.empty()) due = delayed_events_.front().due;
    if (!delayed_sends_.empty() && (!due || delayed_sends_.front().due < *due))
      due = delayed_sends_.front().due;
    return due;
  }

  void emit(GameEvent event) {
    if (delay_.count() > 0) {
      delayed_events_.push_back({Clock::now() + delay_, std::move(event)});
    } else {
      events_.send(std::move(event));
    }
  }

  // Writes now; a failure is logged as "<failure>: <error>", reported and
  // ends the connection. False after a failure.
  asio::awaitable<bool> send_now(const Bytes& bytes, const char* failure) {
    const auto link = link_;
    auto sent = co_await link->connection.send_packet(bytes, packetver_);
    if (sent) co_return true;
    loop_log().error("{}: {}", failure, sent.error().message());
    lose_link(sent.error().message());
    co_return false;
  }

  // Queues behind the delay, or writes now.
  asio::awaitable<void> send_or_delay(Bytes bytes, const char* failure) {
    if (delay_.count() > 0) {
      delayed_sends_.push_back({Clock::now() + delay_, std::move(bytes)});
      co_return;
    }
    (void)co_await send_now(bytes, failure);
  }

  // Too many events wait for the main thread: reading stops until it has
  // taken some, logged the first time.
  bool reads_paused() {
    const bool paused = events_.queued() + delayed_events_.size() >= kMaxWaitingEvents;
    if (paused && !pause_reported_) {
      pause_reported_ = true;
      loop_log().warn("{} events wait for the main thread: reading paused until it catches up",
                      kMaxWaitingEvents);
    }
    return paused;
  }

  void start_read() {
    if (!link_ || link_->reading || link_->completed) return;
    if (reads_paused()) return;
    link_->reading = true;
    asio::co_spawn(executor_, read_once(link_), asio::detached);
  }

  // What a closing link reads before it goes: the server's last words, not
  // a flood.
  static constexpr std::size_t kMostDrained = 64 * 1024;

  // A disconnect: the link goes once what its server had already sent is
  // read (the main thread tells what of it still counts: a move to another
  // zone server the old one names after an earlier one does).
  void close_link() {
    if (!link_) return;
    link_->closing = true;
    if (!link_->reading && !link_->completed && link_->connection.available() == 0) drop_link();
  }

  // One turn of a closing link: its read served, the next started while
  // the server's bytes wait, or the link dropped. False when it waits for a
  // read.
  bool serve_closing_link() {
    if (link_->completed) {
      ReadOutcome outcome = std::move(*link_->completed);
      link_->completed.reset();
      if (auto* bytes = std::get_if<Bytes>(&outcome)) {
        link_->drained += bytes->size();
        link_->settled = false;
        handle_read(std::move(outcome));
      } else {
        // Gone at its end as asked: nobody waits for the word.
        drop_link();
      }
      return true;
    }
    if (link_->reading) {
      // A read that already took the server's bytes has its outcome served
      // after one wait; one that still finds nothing waits for nobody.
      if (link_->connection.available() > 0 || !std::exchange(link_->settled, true)) return false;
      drop_link();
      return true;
    }
    if (reads_paused()) return false;
    if (link_->drained < kMostDrained && link_->connection.available() > 0) {
      start_read();
      return false;
    }
    drop_link();
    return true;
  }

  void drop_link() {
    if (!link_) return;
    link_->dropped = true;
    link_->notify = nullptr;
    link_->connection.close();
    link_.reset();
  }

  // The connection is gone by a failure: the main thread hears at once.
  void lose_link(std::string reason) {
    auto lost = GameEvent::make(game::event::Disconnected{std::move(reason)});
    lost.set_connection(link_ ? link_->id : 0);
    events_.send(std::move(lost));
    drop_link();
    mode_ = 0;
  }

  // The next command: one looked at ahead first, then the channel's.
  std::optional<NetworkCommand> next_command() {
    if (!ahead_.empty()) {
      NetworkCommand command = std::move(ahead_.front());
      ahead_.pop_front();
      return command;
    }
    return commands_.try_recv();
  }
  // Every sender gone and every command served.
  [[nodiscard]] bool commands_done() const { return ahead_.empty() && commands_.closed(); }

  // Whether a connect or disconnect is queued behind the command being
  // served: the main thread has switched again, and the connection the
  // current one asks for would answer nobody. Takes what is queued so far
  // into the look-ahead.
  bool switched_again() {
    while (auto command = commands_.try_recv()) ahead_.push_back(std::move(*command));
    return std::ranges::any_of(ahead_, [](const NetworkCommand& command) {
      return std::holds_alternative<command::Connect>(command) ||
             std::holds_alternative<command::Disconnect>(command);
    });
  }

  void handle_read(ReadOutcome outcome) {
    if (auto* bytes = std::get_if<Bytes>(&outcome)) {
      auto& framing = link_->connection.framing();
      deliver(framing.receive(*bytes, packetver_));
      if (!framing.preamble_undecided()) {
        link_->preamble_due.reset();
      } else if (!link_->preamble_due) {
        link_->preamble_due = Clock::now() + kPreambleRestWait;
      }
      return;
    }
    if (std::holds_alternative<Closed>(outcome)) {
      loop_log().info("disconnected from server");
      lose_link("connection closed");
      return;
    }
    const auto& error = std::get<IoError>(outcome);
    loop_log().error("network error: {}", error.message());
    lose_link(error.message());
  }

  // The wait for the preamble's fourth byte is over, and no byte waits to be
  // read: what is buffered is the stream's first message.
  [[nodiscard]] bool preamble_wait_over(Clock::time_point now) {
    return link_->preamble_due && *link_->preamble_due <= now && !link_->completed &&
           link_->connection.available() == 0;
  }

  void end_preamble_wait() {
    link_->preamble_due.reset();
    deliver(link_->connection.framing().end_preamble_wait(packetver_));
  }

  // The events of the messages the link's framing returned.
  void deliver(const Messages& messages) {
    for (const auto& message : messages) {
      auto events = handler::dispatch_packet(*message, packetver_);
      if (events.empty()) {
        // A server repeating one message nobody handles is reported once
        // at info level, then at debug level.
        // (The names are those of the declared types: a bounded set.)
        const auto name = message->name();
        const bool first =
            !unhandled_names_.contains(name) && unhandled_names_.emplace(name).second;
        loop_log().log(first ? spdlog::level::info : spdlog::level::debug,
                       "unhandled packet: {} (id={})", message->name(), message->id(packetver_));
      }
      for (auto& event : events) {
        if (auto* time = event.get_if<game::event::ServerTimeReceived>())
          time->request_time = last_time_request_ms_;
        event.set_connection(link_->id);
        emit(std::move(event));
      }
    }
  }

  asio::awaitable<void> keepalive_tick() {
    Bytes bytes;
    if (mode_ == 1) {
      bytes = sender::build_char_ping_packet(account_id_, packetver_);
    } else if (mode_ == 2) {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
      last_time_request_ms_ = static_cast<std::uint32_t>(elapsed.count());
      bytes = sender::build_request_time_packet(last_time_request_ms_, packetver_);
    }
    if (bytes.empty()) co_return;
    co_await send_or_delay(std::move(bytes), "keepalive send error");
  }

  asio::awaitable<void> handle(NetworkCommand command) {
    if (auto* connect = std::get_if<command::Connect>(&command)) {
      connect_refused_ = false;
      // Only the last of the switches the main thread has queued is made.
      superseded_ = switched_again();
      if (superseded_) {
        loop_log().debug("not connecting to {}: a later switch supersedes it", connect->address);
        co_return;
      }
      auto connection = co_await Connection::connect(connect->address, connect->expect_bare_aid,
                                                     connect->known_account_id, stop_);
      // A stop cancelled the attempt: nobody waits for its outcome.
      if (stop_.stop_requested()) co_return;
      if (!connection) {
        loop_log().error("connect error: {}", connection.error().message());
        auto refused = GameEvent::make(game::event::Disconnected{connection.error().message()});
        refused.set_connection(connect->connection);
        events_.send(std::move(refused));
        connect_refused_ = true;
        co_return;
      }
      loop_log().info("connected to {}", connect->address);
      drop_link();
      link_ = std::make_shared<Link>(std::move(*connection), connect->connection);
      link_->notify = waker();
    } else if (auto* send = std::get_if<command::Send>(&command)) {
      if (send->bytes.empty()) co_return;
      // The requests sent behind a superseded connect were for it, never
      // for a connection still open.
      if (superseded_) {
        loop_log().debug("dropping a packet for a connection a later switch superseded");
        co_return;
      }
      if (!link_) {
        // The requests sent behind a refused connect were for it: the
        // refusal has been reported once already.
        if (connect_refused_) {
          loop_log().debug("dropping a packet for the connection that was refused");
        } else {
          loop_log().error("cannot send packet: not connected");
        }
        co_return;
      }
      co_await send_or_delay(std::move(send->bytes), "send error");
    } else if (std::holds_alternative<command::Disconnect>(command)) {
      close_link();
      mode_ = 0;
      connect_refused_ = false;
      superseded_ = false;
    } else if (auto* keepalive = std::get_if<command::SetKeepalive>(&command)) {
      mode_ = keepalive->mode;
      account_id_ = keepalive->account_id;
      next_keepalive_ = Clock::now() + period_;
    } else if (auto* version = std::get_if<command::SetPacketver>(&command)) {
      packetver_ = version->packetver;
    }
  }

  asio::any_io_executor executor_;
  Clock::time_point start_;
  common::Receiver<NetworkCommand> commands_;
  common::Sender<GameEvent> events_;
  packets::PacketVer packetver_;
  Clock::duration delay_;
  Clock::duration period_;
  std::shared_ptr<asio::steady_timer> wake_;
  std::stop_token stop_;

  std::shared_ptr<Link> link_;
  std::uint32_t mode_ = 0;
  std::uint32_t account_id_ = 0;
  std::uint32_t last_time_request_ms_ = 0;
  Clock::time_point next_keepalive_;
  std::deque<DelayedEvent> delayed_events_;
  std::deque<DelayedSend> delayed_sends_;
  // Looked up by view: a name already reported costs no copy.
  std::set<std::string, std::less<>> unhandled_names_;
  bool pause_reported_ = false;
  // The last connect failed, and no connect or disconnect came since.
  bool connect_refused_ = false;
  // The last connect was not made: a later switch was already queued.
  bool superseded_ = false;
  // Commands taken from the channel to look ahead, served before the rest.
  std::deque<NetworkCommand> ahead_;
  // Where this turn starts looking among the four sources: it moves on every
  // turn, so a busy source cannot keep the others waiting.
  unsigned first_source_ = 0;
};

asio::awaitable<void> Loop::run() {
  // The main thread's sends wake the loop through its own runtime.
  commands_.set_waker([executor = executor_, wake = waker()] { asio::post(executor, wake); });
  // So does a stop, from whichever thread asks for it.
  const std::stop_callback wake_on_stop(
      stop_, [executor = executor_, wake = waker()] { asio::post(executor, wake); });
  next_keepalive_ = Clock::now() + period_;
  bool open = true;
  while (open && !stop_.stop_requested()) {
    deliver_due_events(Clock::now());
    co_await send_due_messages(Clock::now());
    const auto due = next_due();

    if (!link_) {
      if (auto command = next_command()) {
        co_await handle(std::move(*command));
      } else if (commands_done()) {
        open = false;
      } else {
        co_await wait_until(Clock::time_point::max());
      }
      continue;
    }
    // A closing link is read out before any command is served: the
    // commands after its disconnect are for the next connection.
    if (link_->closing) {
      if (!serve_closing_link()) co_await wait_until(Clock::now() + kPausedReadPoll);
      continue;
    }

    start_read();
    const auto now = Clock::now();
    bool served = false;
    for (unsigned i = 0; i < 4 && !served && open && !stop_.stop_requested(); ++i) {
      switch ((first_source_ + i) % 4) {
        case 0:
          if (link_->completed) {
            ReadOutcome outcome = std::move(*link_->completed);
            link_->completed.reset();
            handle_read(std::move(outcome));
            served = true;
          } else if (preamble_wait_over(now)) {
            end_preamble_wait();
            served = true;
          }
          break;
        case 1:
          // The next turn delivers and sends what has become due.
          served = due && *due <= now;
          break;
        case 2:
          if (next_keepalive_ <= now) {
            // Ticks missed while nobody waited come one per turn until caught up.
            next_keepalive_ += period_;
            co_await keepalive_tick();
            served = true;
          }
          break;
        default:
          if (auto command = next_command()) {
            co_await handle(std::move(*command));
            served = true;
          } else if (commands_done()) {
            open = false;
          }
          break;
      }
    }
    first_source_ = (first_source_ + 1) % 4;
    if (!served && open && !stop_.stop_requested()) {
      auto deadline = due ? std::min(*due, next_keepalive_) : next_keepalive_;
      if (link_ && !link_->reading && !link_->completed)
        deadline = std::min(deadline, Clock::now() + kPausedReadPoll);
      // Past its end, the preamble's wait waits for the bytes being read.
      if (link_ && link_->preamble_due) {
        deadline =
            std::min(deadline, std::max(*link_->preamble_due, Clock::now() + kPausedReadPoll));
      }
      co_await wait_until(deadline);
    }
  }
  // Queued delayed events and messages go with the loop, undelivered.
  commands_.set_waker(nullptr);
  drop_link();
}

}  // namespace

void run_network(Clock::time_point start, common::Receiver<NetworkCommand> commands,
                 common::Sender<GameEvent> events, packets::PacketVer packetver,
                 std::uint32_t delay_ms, NetworkOptions options, std::stop_token stop) {
  std::optional<asio::io_context> io;
  try {
    io.emplace(1);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "failed to create network runtime: %s\n", error.what());
    return;
  }
  auto loop =
      std::make_unique<Loop>(io->get_executor(), start, std::move(commands), std::move(events),
                             packetver, delay_ms, options, std::move(stop));
  asio::co_spawn(*io, loop->run(), [](const std::exception_ptr& error) {
    if (!error) return;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      loop_log().error("network loop ended by an error: {}", e.what());
    }
  });
  io->run();
}

}  // namespace kelvanor::network
