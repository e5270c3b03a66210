// The broadcast banner: texts waiting to scroll across the top of the screen,
// the one showing now, and its drawing state, which the in-game interface
// advances each frame.
//
// Owns: `BannerState`, `BannerQueue`. Main thread. Nothing fails; a text past the queue's
// bound is not queued (one warning until the queue has emptied).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace kelvanor::game::banner {

enum class BannerPhase : std::uint8_t { Opening, Scrolling };

// Where the current banner is in its showing: the box opening (value: its
// half-width) or the text scrolling (value: the text's offset).
struct BannerClock {
  BannerPhase phase = BannerPhase::Opening;
  float value = 0;

  friend bool operator==(const BannerClock&, const BannerClock&) = default;
};

// The showings that wait, in order, each text kept once with the number of
// its showings in a row: a broadcast repeated thousands of times, or sent
// again and again, costs one copy of its text.
class BannerQueue {
 public:
  // Showings waiting.
  [[nodiscard]] std::size_t size() const { return showings_; }
  [[nodiscard]] bool empty() const { return showings_ == 0; }
  // Texts kept: one for each run of showings of the same text.
  [[nodiscard]] std::size_t texts() const { return runs_.size(); }

  // Queues `times` showings of the text after those waiting.
  void push(const std::string& text, std::size_t times);
  // Takes the first showing's text; none when nothing waits.
  std::optional<std::string> pop();

 private:
  struct Run {
    std::string text;
    std::size_t times = 0;
  };
  std::deque<Run> runs_;
  std::size_t showings_ = 0;
};

class BannerState {
 public:
  // The most texts that wait: a banner takes seconds to scroll by, so this
  // is hours of banners, and a broadcast repeated 65,535 times, or a server
  // sending broadcasts without end, stops here.
  static constexpr std::size_t kMaxQueued = 256;

  BannerQueue queue;
  std::optional<std::string> current;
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
