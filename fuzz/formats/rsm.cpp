// Feeds arbitrary bytes to the static model reader.
#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/fuzz/model_seeds.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kelvanor::formats::rsm::RsmFile::parse({data, size});
  return 0;
}

KELVANOR_FUZZ_SEEDS(kelvanor::fuzz::rsm_seeds)
