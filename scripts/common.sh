# Shared by the scripts of this folder; sourced, not run.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# KELVANOR_JOBS caps parallel jobs where several builds share one machine.
jobs=${KELVANOR_JOBS:-$(nproc)}
# Hits across clones and build folders: paths are hashed relative to the tree.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# Test binaries precompile GoogleTest's headers; ccache caches those builds
# only when told that the header's macros and times do not matter.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# Runs a command with a display: the caller's, or a private Xvfb one.
with_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# Removes what an interrupted archiver leaves in the build folder $1 beside
# the library it was writing: its temporary copy (GNU ar's "stXXXXXX",
# llvm-ar's "*.temp-archive-*"), as large as the library (over a gigabyte
# for the client's), which no later build reads or removes. Nothing else in
# a build folder has such a name.
remove_archiver_leftovers() {
  [ -d "$1" ] || return 0
  find "$1" -type f \( -regextype posix-extended -regex '.*/st[A-Za-z0-9]{6}' \
    -o -name '*.temp-archive-*' \) -delete 2>/dev/null || true
}

# Extra cache settings for the next configure_and_build (-DNAME=value).
configure_args=()

configure_and_build() {  # preset [targets...]
  local preset=$1; shift
  cmake --preset "$preset" -S "$root" "${configure_args[@]}" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$root/build/$preset" -j "$jobs" --target "$@"
  else
    cmake --build "$root/build/$preset" -j "$jobs"
  fi
}

# The software GL driver's thread setting, for the tests and the
# benchmarks alike: the driver starts two pools of threads, one thread per
# core each, that live to the end of the process; on a large machine the
# leak check at exit, which stops every thread, now and then crashes on
# them ("Tracer caught signal 11"). Two threads a pool, as on a two-core
# machine, draw the same pixels, and benchmarks that draw measure what the
# tests draw. A value the caller has set is kept.
export_gl_threads() {
  export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
}

# The environment the check build's programs run in. The sanitizers'
# settings (the leak check's suppressions, intercept_tls_get_addr=0) are the
# test binaries' own defaults (tests/support/src/test_main.cpp), so that
# ctest or a test binary run by hand gets them too; ASAN_OPTIONS,
# LSAN_OPTIONS and UBSAN_OPTIONS the caller sets override them one setting
# at a time.
export_check_environment() {
  export_gl_threads
}
