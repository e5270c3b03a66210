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

configure_and_build() {  # preset [targets...]
  local preset=$1; shift
  cmake --preset "$preset" -S "$root" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$root/build/$preset" -j "$jobs" --target "$@"
  else
    cmake --build "$root/build/$preset" -j "$jobs"
  fi
}
