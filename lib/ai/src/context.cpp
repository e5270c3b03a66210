#include <kelvanor/ai/context.hpp>

namespace kelvanor::ai {

FriendClass friend_class_from_number(std::int32_t number) {
  switch (number) {
    case 1:
    case 2:
    case 3:
    case 11:
    case 12:
    case 13:
      return static_cast<FriendClass>(number);
    default:
      return FriendClass::Stranger;
  }
}

const PvpTactic* AiContext::pvp_tactic(FriendClass friend_class) const {
  const PvpTactic* any_class = nullptr;
  for (const auto& row : pvp_tactics) {
    if (row.key == to_number(friend_class)) return &row;
    if (row.key == 0 && any_class == nullptr) any_class = &row;
  }
  return any_class;
}

}  // namespace kelvanor::ai
