#!/usr/bin/env bash
# The benchmark's rooms include downward only: the run (bench/*.cpp) may include any room,
# report/ includes measure/ and common/, measure/ includes common/, decode/ includes common/,
# common/ only itself. Every benchmark header lives in a room.
#   bench_rooms_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
failures=0

# The rooms a file in the given room may include, itself among them.
allowed() {
    case $1 in
    report) echo "report measure common" ;;
    measure) echo "measure common" ;;
    decode) echo "decode common" ;;
    common) echo "common" ;;
    esac
}

while IFS=: read -r file line text; do
    header=${text#*\"bench/}
    header=${header%%\"*}
    case $header in
    */*) to=${header%%/*} ;;
    *)
        echo "FAIL: $file:$line includes bench/$header, which is in no room"
        failures=$((failures + 1))
        continue
        ;;
    esac
    from=${file#bench/}
    case $from in
    */*) from=${from%%/*} ;;
    *) continue ;; # the run itself, at the top
    esac
    case " $(allowed "$from") " in
    *" $to "*) ;;
    *)
        echo "FAIL: $file:$line: $from/ includes bench/$header; it may include only $(allowed "$from")"
        failures=$((failures + 1))
        ;;
    esac
done < <(grep -rn '^#include "bench/' bench --include='*.cpp' --include='*.h' --include='*.rc')

checked=$(grep -rl '^#include "bench/' bench --include='*.cpp' --include='*.h' | wc -l)
if [ "$checked" -lt 10 ]; then
    echo "FAIL: only $checked benchmark files include a benchmark header; was bench/ moved?"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "bench rooms: $checked files include downward"
exit $((failures > 0))
