#!/usr/bin/env bash
# The layer check against planted offences: a small tree and Ninja build file
# that keep the rules, then each case plants one offence in a copy and the
# check must fail naming the offending file or program and the whole chain.
#   check_layers_test.sh CMAKE CHECK_LAYERS_SCRIPT
set -uo pipefail
cmake=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tool over the core, the core over pak and the base, and the window layer
# that only the launcher's hand-off uses.
make_tree() {
  local t=$1
  mkdir -p "$t"/{platform/window,pak,launcher/core,tools/brino-check,build}
  echo '#pragma once' >"$t/platform/File.h"
  printf '#pragma once\n#include "platform/File.h"\n' >"$t/platform/window/Wnd.h"
  printf '#pragma once\n#include "platform/File.h"\n' >"$t/pak/PakReader.h"
  printf '#pragma once\n#include "platform/window/Wnd.h"\n' >"$t/launcher/Handoff.h"
  printf '#pragma once\n#include "pak/PakReader.h"\n' >"$t/launcher/core/StartPlan.h"
  printf '#include "launcher/core/StartPlan.h"\nint main() {}\n' >"$t/tools/brino-check/main.cpp"
  cat >"$t/build/build.ninja" <<'EOF'
build platform/libbrino_platform.a: CXX_STATIC_LIBRARY_LINKER__brino_platform_RelWithDebInfo platform/CMakeFiles/brino_platform.dir/File.cpp.o
build pak/libbrino_pak.a: CXX_STATIC_LIBRARY_LINKER__brino_pak_RelWithDebInfo pak/CMakeFiles/brino_pak.dir/PakReader.cpp.o || platform/libbrino_platform.a
build platform/window/libbrino_window.a: CXX_STATIC_LIBRARY_LINKER__brino_window_RelWithDebInfo platform/window/CMakeFiles/brino_window.dir/Wnd.cpp.o || platform/libbrino_platform.a
build launcher/core/libbrino_core.a: CXX_STATIC_LIBRARY_LINKER__brino_core_RelWithDebInfo launcher/core/CMakeFiles/brino_core.dir/StartPlan.cpp.o || pak/libbrino_pak.a platform/libbrino_platform.a
build bin/brino-check: CXX_EXECUTABLE_LINKER__brino-check_RelWithDebInfo tools/brino-check/CMakeFiles/brino-check.dir/main.cpp.o | launcher/core/libbrino_core.a || launcher/core/libbrino_core.a
  LINK_LIBRARIES = launcher/core/libbrino_core.a  pak/libbrino_pak.a  platform/libbrino_platform.a  -lm
EOF
}

# Each plant: a name, the shell that plants it inside the tree, and the
# message the check must give (grep -F).
plant_core_includes_handoff() {
  printf '#pragma once\n#include "pak/PakReader.h"\n#include "launcher/Handoff.h"\n' \
    >launcher/core/StartPlan.h
}
plant_window_includes_windows_h() {
  printf '#pragma once\n#include "platform/File.h"\n#include "platform/window/Native.h"\n' \
    >platform/window/Wnd.h
  printf '#pragma once\n#include <windows.h>\n' >platform/window/Native.h
  printf '#pragma once\n#include "platform/window/Wnd.h"\n' >launcher/Handoff.h
}
plant_wnd_includes_winapp() {
  echo '#pragma once' >platform/window/WinApp.h
  printf '#include "platform/window/Wnd.h"\n#include "platform/window/WinApp.h"\n' \
    >platform/window/Wnd.cpp
}
plant_pak_links_window() {
  sed -i 's#^\(build pak/libbrino_pak.a: .*\) || #\1 || platform/window/libbrino_window.a #' \
    build/build.ninja
}
plant_tool_links_sdl() {
  sed -i 's#-lm$#-lm  -lSDL2#' build/build.ninja
}
plant_no_build_file() {
  rm build/build.ninja
}

cases=(
  "core_includes_handoff|tools/brino-check/main.cpp: tools may not reach launcher: tools/brino-check/main.cpp -> launcher/core/StartPlan.h -> launcher/Handoff.h"
  "core_includes_handoff|launcher/core/StartPlan.h: launcher/core may not include launcher: #include \"launcher/Handoff.h\""
  "window_includes_windows_h|launcher/Handoff.h: launcher may not reach windows.h: launcher/Handoff.h -> platform/window/Wnd.h -> platform/window/Native.h"
  "wnd_includes_winapp|platform/window/Wnd.cpp: the window classes may not include the application object"
  "pak_links_window|launcher/core/libbrino_core.a (brino_core, built from launcher/core): launcher/core links platform/window: launcher/core/libbrino_core.a -> pak/libbrino_pak.a -> platform/window/libbrino_window.a"
  "pak_links_window|bin/brino-check (brino-check, built from tools/brino-check): tools links platform/window: bin/brino-check -> pak/libbrino_pak.a -> platform/window/libbrino_window.a"
  "tool_links_sdl|bin/brino-check (brino-check, built from tools/brino-check): tools links the desktop library SDL2: bin/brino-check -> -lSDL2"
  "no_build_file|build/build.ninja is missing"
)

failures=0
check() { "$cmake" -DSOURCE_DIR="$1" -DBUILD_DIR="$1/build" -P "$script" 2>&1; }

make_tree "$work/clean"
if ! out=$(check "$work/clean"); then
  echo "FAIL: the tree that keeps the rules is refused:"
  echo "$out"
  failures=$((failures + 1))
fi

for entry in "${cases[@]}"; do
  plant=${entry%%|*}
  expected=${entry#*|}
  tree="$work/$plant"
  if [ ! -d "$tree" ]; then
    make_tree "$tree"
    (cd "$tree" && "plant_$plant")
  fi
  if out=$(check "$tree"); then
    echo "FAIL: $plant: the check passed"
    failures=$((failures + 1))
  elif ! tr -s ' \n' ' ' <<<"$out" | grep -qF -- "$expected"; then
    echo "FAIL: $plant: the check failed without naming: $expected"
    echo "$out"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "the layer check refuses every planted offence, naming its chain"
exit $((failures > 0))
