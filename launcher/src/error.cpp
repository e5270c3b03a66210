#include <merovance/error.hpp>

namespace merovance {

std::string to_string(const Error& error) {
  std::string text;
  for (std::size_t i = 0; i < error.chain().size(); ++i) {
    if (i > 0) text += ": ";
    text += error.chain()[i];
  }
  return text;
}

}  // namespace merovance
