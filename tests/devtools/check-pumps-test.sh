#!/usr/bin/env bash
# check-pumps on a small tree: held pumps and the drivers' own pass; a bare processEvents, a bare
# exec and a static dialog without a hold are listed and fail.
set -euo pipefail
script="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/news/ui" "$tree/shell/ui" "$tree/tests"
cat > "$tree/news/ui/A.cpp" <<'CPP'
void A() { PumpEvents(QEventLoop::ExcludeUserInputEvents); }
int B(QDialog& d) { return ExecHeld(d); }
QString C() {
    WindowDeletionHold hold;
    return QFileDialog::getExistingDirectory(nullptr, "x");
}
// processEvents() in a comment, and "exec(" in a text, are no dispatch.
const char* text = "menu.exec(here)";
CPP
echo 'void S() { QApplication::processEvents(); }' > "$tree/shell/ui/PairSweep.cpp"
echo 'void T() { QApplication::processEvents(); }' > "$tree/tests/T.cpp"
"$script" "$tree" > "$tree/out" || { echo "a tree with held pumps failed"; cat "$tree/out"; exit 1; }

cat > "$tree/news/ui/B.cpp" <<'CPP'
void D() { QCoreApplication::processEvents(); }
void E(QMenu* menu) { menu->exec(QPoint()); }
bool F() { return QMessageBox::question(nullptr, "q", "q") == QMessageBox::Yes; }
CPP
if "$script" "$tree" > "$tree/out" 2>/dev/null; then
  echo "bare dispatches passed"; exit 1
fi
for n in 1 2 3; do
  grep -q "^news/ui/B.cpp:$n: " "$tree/out" || { echo "news/ui/B.cpp:$n not listed"; cat "$tree/out"; exit 1; }
done
[ "$(grep -c '^news/ui/' "$tree/out")" -eq 3 ] || { echo "more than the three bare dispatches listed"; cat "$tree/out"; exit 1; }
echo "check-pumps: fixture passed"
