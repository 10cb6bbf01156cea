#!/usr/bin/env bash
# A full disk at the first start loses no news: on a copy of the demo folder the program's first start
# runs under a file-size limit (as a disk with little room: the news catalogue cannot be written
# whole), and exits; the next start, with room, must merge every update file that is left, so that
# all the demo's stories are there and no news file was set aside.
# Usage: full-disk-news-test.sh QUORVANTIS QVTOOL (in the program-run folder, QV_CONFIG_HOME set)
set -u
app="$1"; qvtool="$2"
export QV_FEED_SERVER=127.0.0.1:9 QV_SCRIPTED_USE=round-trip-2
rm -rf full-disk "$QV_CONFIG_HOME" && cp -r demo full-disk && mkdir -p "$QV_CONFIG_HOME"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd full-disk || exit 1
updates=$(ls data | grep -ci '^n.*\.upd$')

(ulimit -f 285; "$app" /RT >../full-disk-1.log 2>&1)
echo "first run exit code $?"
told=$(grep -c 'Unable to save News.dat. The previous file has been kept.' ../full-disk-1.log)
left=$(ls data | grep -ci '^n.*\.upd$')
echo "first run: $told failed-save message(s), $left of $updates update files left"
[ "$told" -eq 1 ] || echo "the failed save was told $told times"
[ "$left" -gt 0 ] || echo "update files deleted though News.dat could not hold them"

"$app" /RT >../full-disk-2.log 2>&1
echo "second run exit code $?"
grep -i 'serious error' ../full-disk-2.log
left=$(ls data | grep -ci '^n.*\.upd$')
[ "$left" -eq 0 ] || echo "second run: $left update files not merged"
find . -name '*.bad' | sed 's/^/set aside: /'
stories=$("$qvtool" news . | head -n 1)
echo "$stories"
[ "$stories" = "days: $updates, stories: 318" ] && echo "full disk: every story came back"
