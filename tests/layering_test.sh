#!/usr/bin/env bash
# The folders depend on each other only downwards (see docs/architecture.md):
# core includes nothing of the other folders and no Qt; render uses QtGui
# only; store uses no Qt; cli uses no window code; the Python module
# (python/) builds on cli and uses neither the window nor the drawing; the
# chart model does not include the engine's rules; render and store link
# core. Names every line that breaks a rule.
set -uo pipefail
cd "$1"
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
forbid core 'cli/|ui/|render/|store/|Q[A-Za-z]*>|Qt[A-Za-z]*/' "the other folders or Qt"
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
[ "$status" -eq 0 ] && echo "every include points down to core"
exit "$status"
