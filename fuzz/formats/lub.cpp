// Compiled chunks: the header, prototype reader and evaluator, alone and
// as the first of two chunks loaded into one state, plus the builders.
#include <kelvanor/formats/lub.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/lua_chunk_writer.hpp>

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

namespace lub_seeds {
using kelvanor::test_support::LuaChunkWriter;
using kelvanor::test_support::LuaConstant;
using kelvanor::test_support::LuaVersion;
void fill(kelvanor::fuzz::Seeds& seeds) {
  for (const LuaVersion v : {LuaVersion::V50, LuaVersion::V51}) {
    const std::string version = v == LuaVersion::V50 ? "5.0-" : "5.1-";
    seeds.input(
        version + "job-names",
        LuaChunkWriter::chunk(v, LuaChunkWriter::global_table(
                                     v, "JobNameTable",
                                     {{LuaConstant::number(0), LuaConstant::string("Novice")},
                                      {LuaConstant::number(1), LuaConstant::string("Swordman")}})));
    seeds.input(version + "job-identities",
                LuaChunkWriter::chunk(
                    v, LuaChunkWriter::global_table(
                           v, "JTtbl",
                           {{LuaConstant::string("JT_NOVICE"), LuaConstant::number(0)},
                            {LuaConstant::string("JT_SWORDMAN"), LuaConstant::number(1)}})));
    seeds.input(
        version + "accessories",
        LuaChunkWriter::chunk(v, LuaChunkWriter::global_table(
                                     v, "AccNameTable",
                                     {{LuaConstant::number(1), LuaConstant::string("_goggles")},
                                      {LuaConstant::boolean(true), LuaConstant::nil()}})));
    seeds.token(LuaChunkWriter::header(v));
    for (const std::uint32_t op :
         {LuaChunkWriter::return_opcode(v), LuaChunkWriter::setlist_opcode(v)}) {
      seeds.le32(LuaChunkWriter::abc(v, op, 0, 1, 0));
    }
  }
  for (const char* name : {"JobNameTable", "JTtbl", "AccNameTable", "ACCESSORY_IDs"}) {
    seeds.token(std::string_view(name));
  }
}
}  // namespace lub_seeds
KELVANOR_FUZZ_SEEDS(lub_seeds::fill)
