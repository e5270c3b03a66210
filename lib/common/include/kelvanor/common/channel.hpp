// An unbounded multi-producer, single-consumer channel: the one way values
// travel between the client's threads (commands to the network thread,
// events back to the main thread).
//
// Threads: any number of `Sender` copies may send from any threads; one
// `Receiver` takes values on its own thread. A send never blocks (the queue
// grows) and never fails: a value sent after the receiver is gone is
// discarded silently. The channel closes when the last sender is gone; the
// receiver still gets what was queued before. A sender that must not run
// ahead of its receiver reads `queued()` and holds back by itself.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::common {

template <class T>
class Sender;
template <class T>
class Receiver;
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel();

namespace channel_detail {

template <class T>
struct State {
  std::mutex mutex;
  std::deque<T> queue;
  std::size_t senders = 1;
  bool receiver_alive = true;
  std::function<void()> waker;

  // Under the lock: a waker is never called after it was replaced.
  void wake() {
    if (waker) waker();
  }
};

}  // namespace channel_detail

template <class T>
class Sender {
 public:
  Sender(const Sender& other) : state_(other.state_) {
    if (state_) {
      std::lock_guard lock(state_->mutex);
      ++state_->senders;
    }
  }
  Sender(Sender&& other) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() { release(); }

  // Queues `value` and wakes the receiver; returns false (and drops the
  // value) when the receiver is gone.
  bool send(T value) const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive) return false;
    state_->queue.push_back(std::move(value));
    state_->wake();
    return true;
  }

  // How many values wait for the receiver (0 once it is gone).
  [[nodiscard]] std::size_t queued() const {
    if (!state_) return 0;
    std::lock_guard lock(state_->mutex);
    return state_->queue.size();
  }

 private:
  friend std::pair<Sender<T>, Receiver<T>> make_channel<T>();
  explicit Sender(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}

  void release() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    if (--state_->senders == 0) state_->wake();
  }

  std::shared_ptr<channel_detail::State<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() {
    if (!state_) return;
    std::deque<T> dropped;
    std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    state_->waker = nullptr;
    dropped.swap(state_->queue);
  }

  // The oldest queued value; nullopt when none is queued. Never waits.
  [[nodiscard]] std::optional<T> try_recv() {
    std::lock_guard lock(state_->mutex);
    if (state_->queue.empty()) return std::nullopt;
    std::optional<T> value(std::move(state_->queue.front()));
    state_->queue.pop_front();
    return value;
  }

  // Every queued value, oldest first. Never waits.
  [[nodiscard]] std::vector<T> drain() {
    std::deque<T> taken;
    {
      std::lock_guard lock(state_->mutex);
      taken.swap(state_->queue);
    }
    return std::vector<T>(std::make_move_iterator(taken.begin()),
                          std::make_move_iterator(taken.end()));
  }

  // How many values wait to be taken.
  [[nodiscard]] std::size_t queued() const {
    std::lock_guard lock(state_->mutex);
    return state_->queue.size();
  }

  // No sender remains and nothing is queued: nothing more will come.
  [[nodiscard]] bool closed() const {
    std::lock_guard lock(state_->mutex);
    return state_->senders == 0 && state_->queue.empty();
  }

  // Called after every send and when the last sender goes, on the sending
  // thread with the channel locked: it must only signal (post a task, notify
  // a condition), never use the channel. An empty function removes it; once
  // this returns, the old waker is not called any more.
  void set_waker(std::function<void()> waker) {
    std::lock_guard lock(state_->mutex);
    state_->waker = std::move(waker);
  }

 private:
  friend std::pair<Sender<T>, Receiver<T>> make_channel<T>();
  explicit Receiver(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<channel_detail::State<T>> state_;
};

// A new channel: its first sender and its receiver.
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto state = std::make_shared<channel_detail::State<T>>();
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace kelvanor::common
