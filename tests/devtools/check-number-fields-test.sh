#!/usr/bin/env bash
# check-number-fields on a small tree: fields read through the shared readers pass; a window file
# that reads an edit's text as a number by itself is listed and fails; files outside the windows'
# folders and the readers themselves are not looked at.
set -euo pipefail
script="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/shell/ui" "$tree/tools/ui" "$tree/core"
echo 'double ReadNumberField(const QLineEdit& e) { return e.text().toDouble(); }' > "$tree/shell/ui/RefusedKey.cpp"
echo 'int v = ReadWholeNumberField(*days_);' > "$tree/tools/ui/Good.cpp"
echo 'int n = text.toInt();' > "$tree/core/Plain.cpp"
"$script" "$tree" > "$tree/out" || { echo "a tree reading through the shared readers failed"; cat "$tree/out"; exit 1; }

printf 'int a = days_->text().trimmed().toInt();\nfloat b = std::atof(ToCp1252(size_->text()).c_str());\n' > "$tree/tools/ui/Bad.cpp"
if "$script" "$tree" > "$tree/out" 2>/dev/null; then
  echo "a field read by itself passed"; exit 1
fi
grep -q '^tools/ui/Bad.cpp:1: ' "$tree/out" || { echo "the toInt read not listed"; cat "$tree/out"; exit 1; }
grep -q '^tools/ui/Bad.cpp:2: ' "$tree/out" || { echo "the atof read not listed"; cat "$tree/out"; exit 1; }
[ "$(wc -l < "$tree/out")" -eq 2 ] || { echo "more than the two reads listed"; cat "$tree/out"; exit 1; }
echo "check-number-fields: fixture passed"
