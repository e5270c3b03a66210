# Third-party libraries, all from Debian packages (scripts/install-deps).
# Found once here so that every library folder names the same targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(tl-expected REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(nlohmann_json 3 REQUIRED)
# The open-addressing hash map of the tables keyed by what a server chooses
# (header-only).
find_package(Boost 1.81 REQUIRED CONFIG)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# The window, the GL loader and the image codecs of the renderer. Debian
# builds the stb implementations into libstb, so no *_IMPLEMENTATION defines.
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The interface font rasteriser, and the hash that keys its atlas cache.
find_package(Freetype REQUIRED)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# The sound decoders: RIFF WAVE (PCM, ADPCM) and MPEG audio.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
