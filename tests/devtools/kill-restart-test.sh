#!/usr/bin/env bash
# Chart work survives a kill: on one copy of the demo folder, with "/RT" as the user starts the
# program, the first run changes two daily graph settings (design, bar period, range, a moving
# average, RSI, MACD), sets a stop-loss, draws a line on each setting, ticks an export option in
# the Options sheet, copies a criterion of the current data-mining filter, moves and sizes the
# window of the Data Mining layout, prints that work with the windows' places and kills itself
# (SIGKILL: no exit step runs). The next start must print the same chart work and windows, read
# from the files the changes wrote; its clean exit then writes the final files and leaves no
# interim copy behind.
# Usage: kill-restart-test.sh QUORVANTIS (in the program-run folder, QV_CONFIG_HOME set)
set -u
app="$1"
export QV_FEED_SERVER=127.0.0.1:9
rm -rf kill-restart "$QV_CONFIG_HOME" && cp -r demo kill-restart && mkdir -p "$QV_CONFIG_HOME"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd kill-restart || exit 1

QV_SCRIPTED_USE=kill-1 "$app" /RT >../kill-restart-1.log 2>&1
code=$?
cat ../kill-restart-1.log
[ "$code" -eq 137 ] && echo "first run killed" || echo "first run exit code $code"
[ -s Quorva.new ] && echo "interim settings copy written" || echo "not saved: Quorva.new"

QV_SCRIPTED_USE=kill-2 "$app" /RT >../kill-restart-2.log 2>&1
echo "second run exit code $?"
cat ../kill-restart-2.log
[ -e Quorva.new ] && echo "Quorva.new left after a clean exit"

for run in 1 2; do grep '^Round trip: chart work:' ../kill-restart-$run.log >../kill-restart-$run.state; done
if grep -q ' drawings ' ../kill-restart-1.state && diff ../kill-restart-1.state ../kill-restart-2.state; then
  echo "kill restart: the chart work came back"
else
  echo "kill restart: chart work differs"
fi

# A restore, then a kill: Setting 1 changed (saved at once to the interim copy) and restored with
# "Restore this setting" on a folder that has a saved Quorva.cfg; the next start must show the
# restored setting, not the change the restore threw away.
restore_then_kill() {
  rm -rf ../restore-kill && cp -r ../kill-restart ../restore-kill && cd ../restore-kill || return
  [ -s Quorva.cfg ] || echo "not saved: Quorva.cfg before the restore check"
  QV_SCRIPTED_USE=restore-kill-1 "$app" /RT >../restore-kill-1.log 2>&1
  local code=$?
  grep 'FAILED' ../restore-kill-1.log
  [ "$code" -eq 137 ] && echo "restore run killed" || echo "restore run exit code $code"
  QV_SCRIPTED_USE=restore-kill-2 "$app" /RT >../restore-kill-2.log 2>&1
  echo "second restore run exit code $?"
  for run in 1 2; do grep '^Round trip: chart work: setting' ../restore-kill-$run.log >../restore-kill-$run.state; done
  if [ -s ../restore-kill-1.state ] && diff ../restore-kill-1.state ../restore-kill-2.state; then
    echo "restore kill: the restored settings came back"
  else
    echo "restore kill: settings differ"
  fi
}
restore_then_kill

# A start after a crash changes nothing the user set: a first start (no settings, no stored window
# place) fits the list columns to the screen once; three starts each killed at once, then one more,
# must show the tables a single clean first start shows.
tables_after_kills() {
  local home="$QV_CONFIG_HOME"
  for copy in first-kills first-clean; do
    rm -rf "../$copy" "$home-$copy" && cp -r ../demo "../$copy" && mkdir -p "$home-$copy"
    rm -f "../$copy/Quorva.cfg" "../$copy/Quorva.new"
  done
  cd ../first-kills || return
  for run in 1 2 3; do
    QV_CONFIG_HOME="$home-first-kills" QV_SCRIPTED_USE=tables-kill "$app" >../first-kills-$run.log 2>&1
    local code=$?
    [ "$code" -eq 137 ] || echo "tables run $run exit code $code"
    # The first start's settings are on disk at once, so the next start is no first one.
    [ -s Quorva.new ] || echo "not saved: Quorva.new after a first start"
  done
  QV_CONFIG_HOME="$home-first-kills" QV_SCRIPTED_USE=tables-exit "$app" >../first-kills-4.log 2>&1
  cd ../first-clean || return
  QV_CONFIG_HOME="$home-first-clean" QV_SCRIPTED_USE=tables-exit "$app" >../first-clean.log 2>&1
  grep '^Round trip: tables:' ../first-clean.log >../first-clean.state
  local differs=0
  for run in 1 2 3 4; do
    grep '^Round trip: tables:' ../first-kills-$run.log >../first-kills-$run.state
    diff ../first-clean.state ../first-kills-$run.state >/dev/null || { echo "tables after $((run - 1)) kills differ"; differs=1; }
  done
  [ -s ../first-clean.state ] && [ "$differs" -eq 0 ] && echo "first start kills: the tables stayed as one clean start left them"
}
tables_after_kills
