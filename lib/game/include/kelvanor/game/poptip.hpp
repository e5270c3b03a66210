// Short pop-up tips ("notice toasts"): at most two at a time, newest first,
// each gone four seconds after it was pushed.
//
// Owns: `PoptipStack`. Main thread. Nothing fails.
#pragma once

#include <string>
#include <vector>

namespace kelvanor::game::poptip {

struct PoptipItem {
  std::string text;
  float age = 0;  // seconds since pushed
};

class PoptipStack {
 public:
  static constexpr float kLifetime = 4.0f;

  // Newest first.
  std::vector<PoptipItem> tips;

  // Shows the text as the newest tip: an older tip with the same text goes,
  // and the oldest goes when two others remain.
  void push(std::string text);
  // Ages every tip and removes those that reached the lifetime.
  void tick(float seconds);
};

}  // namespace kelvanor::game::poptip
