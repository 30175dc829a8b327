#!/usr/bin/env bash
# The folders depend on each other only downwards (see docs/architecture.md):
# core includes nothing of the other folders and no Qt; render uses QtGui
# only; store uses no Qt; cli uses no window code; the Python module
# (python/) builds on cli and uses neither the window nor the drawing; the
# chart model does not include the engine's rules; render and store link
# core. The library's public headers (include/ziwei/, the only headers
# installed) compile alone with nothing but their own folder and include no
# internal header, and core never includes the library's header from above.
# Names every line that breaks a rule.
#   layering_test.sh SOURCE_DIR CXX
set -uo pipefail
cd "$1"
cxx=${2:-c++}
status=0
# forbid FOLDER PATTERN WHY: no source under FOLDER has an include matching PATTERN.
forbid() {
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$1" || true)
  if [ -n "$hits" ]; then
    echo "$1 must not include $3:" >&2
    echo "$hits" | sed 's/^/  /' >&2
    status=1
  fi
}
forbid core 'cli/|ui/|render/|store/|library/|ziwei/ziwei\.h|Q[A-Za-z]*>|Qt[A-Za-z]*/' \
  "the other folders, the library's header or Qt"
forbid library 'ui/|render/|store/|python/|Q[A-Za-z]*>|Qt[A-Za-z]*/' "the window, the drawing, the people book or Qt"
forbid include 'core/|cli/|ui/|render/|store/|library/|python/' "an internal header"
forbid render 'cli/|ui/|store/|QtWidgets|QWidget|QApplication|QDialog|QMainWindow|QLabel|QPushButton' \
  "the front ends, the people book or Qt Widgets"
forbid store 'cli/|ui/|render/|Q[A-Za-z]*>|Qt[A-Za-z]*/' "the front ends, the drawing or Qt"
forbid cli 'ui/|python/|Q[A-Za-z]*>|Qt[A-Za-z]*/' "the window, the Python module or Qt"
forbid python 'ui/|render/|Q[A-Za-z]*>|Qt[A-Za-z]*/' "the window, the drawing or Qt"
forbid core/chart_model.h 'core/engine_rules.h' "the engine's rules"
forbid core/chart_model.cpp 'core/engine_rules.h' "the engine's rules"
for folder in render store; do
  if ! grep -qE 'target_link_libraries\(ziwei_'"$folder"' [^)]*ziwei_core' "$folder/CMakeLists.txt"; then
    echo "$folder/CMakeLists.txt must link ziwei_core" >&2
    status=1
  fi
done
# The installed headers are those of include/ziwei/ alone: the core installs
# nothing of its own, and the public headers compile with only the folder
# they are installed in (and the standard library's).
if grep -qE '^[[:space:]]*install\(' core/CMakeLists.txt; then
  echo "core/CMakeLists.txt must install nothing: the library (library/) installs include/ziwei/ alone" >&2
  status=1
fi
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
mkdir -p "$installed/include/ziwei"
cp include/ziwei/*.h "$installed/include/ziwei/"
for header in "$installed"/include/ziwei/*.h; do
  name=ziwei/$(basename "$header")
  if ! printf '#include <%s>\n' "$name" |
    "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -I"$installed/include" -x c++ - 2>"$installed/errors"; then
    echo "<$name> does not compile with only the installed include folder:" >&2
    sed 's/^/  /' "$installed/errors" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "every include points down to core; the public headers stand alone"
exit "$status"
