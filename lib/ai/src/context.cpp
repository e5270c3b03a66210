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

}  // namespace kelvanor::ai
