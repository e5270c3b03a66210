#include <kelvanor/formats/pettalk.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = kelvanor::formats::PetTalkTable::parse(std::span(data, size));
  (void)table.lines("p", "s", "t");
  return 0;
}

namespace pettalk_seeds {
// The file stores its letters mirrored (a for z, A for Z).
std::string mirrored(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + 'Z' - c);
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + 'z' - c);
  }
  return out;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("one-pet",
             mirrored("<?xml version=\"1.0\"?>\n<monster_talk_table>\n <p>\n  <s>\n"
                      "   <t> Yum! </t>\n   <t>More</t>\n  </s>\n </p>\n</monster_talk_table>\n"));
  seeds.text("flat", mirrored("<p><s><t>hi</t></s></p><q><s><t>ho</t></s></q>"));
  for (const char* token : {"<", "</", ">", "<?xml", "?>"}) seeds.token(std::string_view(token));
}
}  // namespace pettalk_seeds
KELVANOR_FUZZ_SEEDS(pettalk_seeds::fill)
