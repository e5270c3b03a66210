// The entry cipher of older archives: one keyless DES round (all-zero round
// key, halves not swapped) on chosen 8-byte blocks, a byte shuffle with a
// byte substitution on others, and the decipherment of entry names.
//
// Pure, in place, no allocation: any thread. Cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvanor::formats::mixcrypt {

// Entry flag bits that select a cipher (bit 0 marks a file).
inline constexpr std::uint8_t kFlagMixed = 0x02;
inline constexpr std::uint8_t kFlagHeader = 0x04;

// The block function on a block read most-significant byte first (the
// first byte of the block is the top byte). Its own inverse.
[[nodiscard]] std::uint64_t des_decrypt_block(std::uint64_t block);

// The spacing of the block-deciphered blocks after the 20th, from the
// number of decimal digits of the compressed size.
[[nodiscard]] std::uint32_t cycle(std::uint32_t compressed_size);

// Treats block `number` of an entry in place and updates the shuffle
// counter (which starts at 0 for each entry).
void process_block(std::span<std::uint8_t, 8> block, std::uint64_t number, bool header_only,
                   std::uint32_t cycle, std::uint32_t& counter);

// Deciphers an entry's stored bytes in place by its flags: mixed when bit 1
// is set, header-only when bit 2 is, otherwise nothing.
void decrypt_file(std::uint8_t flags, std::uint32_t compressed_size, std::span<std::uint8_t> bytes);

// Deciphers a name area in place: a nibble swap of every byte, then the
// block function on every complete 8-byte block.
void decrypt_filename(std::span<std::uint8_t> name);

// The byte shuffle's inverse pair, exposed for writers of test archives.
void deshuffle(std::span<std::uint8_t, 8> block);
void shuffle(std::span<std::uint8_t, 8> block);

}  // namespace kelvanor::formats::mixcrypt
