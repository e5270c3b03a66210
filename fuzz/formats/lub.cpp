// Compiled chunks: the header, prototype reader and evaluator, alone and
// as the first of two chunks loaded into one state, plus the builders.
#include <kelvanor/formats/lub.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace lub = kelvanor::formats::lub;
  const std::span<const std::uint8_t> bytes(data, size);
  lub::LuaState state;
  (void)lub::load_chunk(bytes, state);
  for (const auto& table : state.tables) (void)table.size();
  (void)lub::build_accessory_table_from_lub(bytes, bytes);
  (void)lub::parse_jt_identity_lub(bytes);
  const std::span<const std::uint8_t> chunks[] = {bytes};
  (void)lub::parse_job_name_lub(chunks);
  return 0;
}
