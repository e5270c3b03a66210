#include <merovance/ui_message.hpp>

#include <merovance/error.hpp>

#include <deque>
#include <mutex>

namespace merovance {

namespace detail {
struct UiQueue {
  std::mutex mutex;
  std::deque<UiMessage> messages;
  bool receiver_open = true;
};
}  // namespace detail

void UiSender::send(UiMessage message) const {
  std::lock_guard lock(queue_->mutex);
  if (queue_->receiver_open) queue_->messages.push_back(std::move(message));
}

UiReceiver::~UiReceiver() { close(); }

void UiReceiver::close() {
  if (!queue_) return;
  std::lock_guard lock(queue_->mutex);
  queue_->receiver_open = false;
  queue_->messages.clear();
}

std::optional<UiMessage> UiReceiver::try_receive() {
  std::lock_guard lock(queue_->mutex);
  if (queue_->messages.empty()) return std::nullopt;
  auto message = std::move(queue_->messages.front());
  queue_->messages.pop_front();
  return message;
}

std::pair<UiSender, UiReceiver> ui_channel() {
  auto queue = std::make_shared<detail::UiQueue>();
  return {UiSender(queue), UiReceiver(queue)};
}

void send_status(const UiSender& sender, std::string_view text) {
  sender.send(UiMessage{UiMessage::Status{escape_controls(text)}});
}

}  // namespace merovance
