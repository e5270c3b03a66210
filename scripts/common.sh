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

# The environment the check build's programs run in; each value the caller
# has set is kept.
export_check_environment() {
  # Without following __tls_get_addr: clang 14's sanitizer guesses where a
  # library's dynamic thread-local block starts from a header glibc 2.36 no
  # longer writes, and the leak check then scans an unmapped range and
  # crashes ("Tracer caught signal 11") when the GL driver's block lies at
  # 16 bytes into a page. Only libraries loaded at run time have such blocks.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # Third-party libraries (GL driver, X11, SDL) keep some memory to the end.
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0}
  export_gl_threads
}
