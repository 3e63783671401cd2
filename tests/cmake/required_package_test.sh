#!/usr/bin/env bash
# A library a program needs that is missing stops the configure step with
# the name of its Debian package, never a build that quietly leaves the
# program out or weaker. Each case configures the tree afresh with one
# library hidden: a CMake package disabled, or pkg-config's modules
# narrowed to a folder without the library's file.
#   required_package_test.sh CMAKE SOURCE_DIR CXX_COMPILER
set -uo pipefail
cmake=$1
source_dir=$2
cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# pkg-config's modules without NAME.pc, as links in a folder of their own.
modules_without() {
  local dir="$work/pc-without-$1" path
  mkdir -p "$dir"
  IFS=: read -ra path <<<"$(pkg-config --variable pc_path pkg-config)"
  for d in "${path[@]}"; do
    for pc in "$d"/*.pc; do
      [ -e "$pc" ] && ln -sf "$pc" "$dir/"
    done
  done
  rm -f "$dir/$1.pc"
  echo "$dir"
}

# A name, then the environment and options of the configure step, then the
# message it must stop with.
cases=(
  "sdl2|-DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON|SDL2 not found: install libsdl2-dev"
  "disc-images|PKG_CONFIG_LIBDIR=$(modules_without libiso9660)|libcdio's libiso9660 not found: install libiso9660-dev and libcdio-dev"
  "png|PKG_CONFIG_LIBDIR=$(modules_without spng)|libspng not found: install libspng-dev"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name setting expected <<<"$entry"
  env_setting=()
  option=()
  case $setting in
    -D*) option=("$setting") ;;
    *) env_setting=("$setting") ;;
  esac
  if out=$(env "${env_setting[@]}" "$cmake" -S "$source_dir" -B "$work/build-$name" -G Ninja \
             -DCMAKE_CXX_COMPILER="$cxx" "${option[@]}" 2>&1); then
    echo "FAIL: $name: configure passed with the library hidden"
    failures=$((failures + 1))
  elif ! tr -s ' \n' ' ' <<<"$out" | grep -qF -- "$expected"; then
    echo "FAIL: $name: configure failed without: $expected"
    echo "$out" | tail -20
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "each hidden library stops the configure step, naming its package"
exit $((failures > 0))
