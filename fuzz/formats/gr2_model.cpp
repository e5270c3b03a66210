// Feeds the skinned-model content reader with damaged data trees (the forms
// of gr2_fuzz_input.hpp: the sample model with the input xor-ed in, or a
// container made from the input as it is).

#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/fuzz/model_seeds.hpp>
#include <kelvanor/test_support/gr2_fuzz_input.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  (void)kelvanor::formats::gr2::model::Gr2File::parse(
      kelvanor::test_support::gr2_fuzz_container(data, size));
  return 0;
}

KELVANOR_FUZZ_SEEDS(kelvanor::fuzz::gr2_container_input_seeds)
