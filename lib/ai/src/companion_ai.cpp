#include <kelvanor/ai/companion_ai.hpp>

namespace kelvanor::ai {

CompanionAi CompanionAi::new_(std::uint8_t kind) {
  CompanionAi engine;
  engine.kind_ = kind;
  return engine;
}

}  // namespace kelvanor::ai
