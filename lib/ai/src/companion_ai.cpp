#include <kelvanor/ai/companion_ai.hpp>

namespace kelvanor::ai {

std::optional<std::vector<AiIntent>> CompanionAi::tick(float dt, const AiContext& context) {
  auto& record = ticks_.emplace_back();
  record.dt = dt;
  record.context = context;
  record.actors.assign(context.actors.begin(), context.actors.end());
  record.skills.assign(context.skills.begin(), context.skills.end());
  record.pvp_tactics.assign(context.pvp_tactics.begin(), context.pvp_tactics.end());
  if (context.tactics) record.tactics = *context.tactics;
  record.context.actors = record.actors;
  record.context.skills = record.skills;
  record.context.pvp_tactics = record.pvp_tactics;
  record.context.tactics = &record.tactics;
  return scripted_;
}

}  // namespace kelvanor::ai
