// The broadcast banner: texts waiting to scroll across the top of the screen,
// the one showing now, and its drawing state, which the in-game interface
// advances each frame.
//
// Owns: `BannerState`, `BannerQueue`. Main thread. Nothing fails; a text past the queue's
// bound is not queued (one warning until the queue has emptied).
#pragma once

#include <kelvanor/common/seeded_hash.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvanor::game::banner {

enum class BannerPhase : std::uint8_t { Opening, Scrolling };

// Where the current banner is in its showing: the box opening (value: its
// half-width) or the text scrolling (value: the text's offset).
struct BannerClock {
  BannerPhase phase = BannerPhase::Opening;
  float value = 0;

  friend bool operator==(const BannerClock&, const BannerClock&) = default;
};

// The showings that wait, in order, in runs of the same text, each distinct
// text kept once however its showings come (a broadcast repeated thousands
// of times, sent again and again, or two sent in turn) and shared with the
// one showing now.
class BannerQueue {
 public:
  using Text = std::shared_ptr<const std::string>;

  // Showings waiting.
  [[nodiscard]] std::size_t size() const { return showings_; }
  [[nodiscard]] bool empty() const { return showings_ == 0; }
  // Distinct texts kept for the showings waiting.
  [[nodiscard]] std::size_t texts() const { return distinct_.size(); }

  // Queues `times` showings of the text after those waiting.
  void push(const std::string& text, std::size_t times);
  // Takes the first showing's text; none when nothing waits.
  Text pop();

 private:
  struct Run {
    Text text;
    std::size_t times = 0;
  };
  // A distinct text and the number of runs showing it.
  struct Held {
    Text text;
    std::size_t runs = 0;
  };
  std::deque<Run> runs_;
  // Keyed by the held text's own bytes (no second copy).
  std::unordered_map<std::string_view, Held, common::SeededHash<std::string>, std::equal_to<>>
      distinct_;
  // The text last taken, which a new showing of it shares.
  Text showing_;
  std::size_t showings_ = 0;
};

class BannerState {
 public:
  // The most texts that wait: a banner takes seconds to scroll by, so this
  // is hours of banners, and a broadcast repeated 65,535 times, or a server
  // sending broadcasts without end, stops here.
  static constexpr std::size_t kMaxQueued = 256;

  BannerQueue queue;
  // The text showing now, shared with its waiting showings.
  BannerQueue::Text current;
  // Present exactly while a banner is current; idle otherwise.
  std::optional<BannerClock> clock;

  // Queues the text `times` times (0 and 1 both mean once), as many of
  // them as the bound leaves room for; when no banner is showing, the first
  // queued text starts at once.
  void enqueue(const std::string& text, std::uint16_t times);
  // The next queued text starts; with an empty queue the banner goes idle.
  void advance();

 private:
  // A text was refused since the queue last emptied.
  bool warned_full_ = false;
};

}  // namespace kelvanor::game::banner
