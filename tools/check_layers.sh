#!/usr/bin/env bash
# The game is written against platform/ only, so the same code can run on another
# backend: game/ may include platform/, game/, glm and the standard library, and
# platform/ may include only itself, glm and the standard library.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0
check() {
  local dir=$1 allowed=$2
  [ -d "$dir" ] || return 0
  local bad
  bad=$(grep -rnE '^\s*#\s*include\s*[<"]' "$dir" --include='*.h' --include='*.hpp' --include='*.cpp' \
    | grep -vE "#\s*include\s*[<\"]($allowed)" \
    | grep -vE "#\s*include\s*<[a-z_0-9]+>" \
    | grep -vE "#\s*include\s*\"[A-Za-z0-9_]+\.h\"" )
  if [ -n "$bad" ]; then
    echo "$dir includes what it must not:"
    echo "$bad"
    status=1
  fi
}
check game 'platform/|game/|glm/'
check platform 'platform/|glm/'
if [ $status -eq 0 ]; then echo "layers: game/ and platform/ include only what they may"; fi
exit $status
