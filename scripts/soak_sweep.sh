#!/usr/bin/env bash
# Runs the soak once for each seed, side by side, and prints one line per
# seed as its run ends; the whole output of each run is kept in LOGDIR.
# Fails when a run failed.
#
#   soak_sweep.sh PROGRAM KEYS JOBS LOGDIR SEED...
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: $0 PROGRAM KEYS JOBS LOGDIR SEED..." >&2; exit 2; }
program=$1 keys=$2 jobs=$3 logs=$4
shift 4
mkdir -p "$logs"
echo "soak sweep: $# seeds at $keys keys, $jobs side by side, logs in $logs"

run_one() {
    local seed=$1 log="$logs/$1.log" start end result
    start=$(date +%s.%N)
    if OHMWISE_SOAK_KEYS=$keys OHMWISE_SOAK_SEED=$seed "$program" > "$log" 2>&1; then
        result=passed
    else
        # What went wrong: the soak's own message with the key and the tool,
        # else the line before gtest's verdict, else the watchdog's line.
        result="FAILED: $(awk '
            /^after key/ { sub(/, last keys:.*/, ""); print previous " " $0; found = 1; exit }
            /^\[  FAILED  \]/ && !verdict { verdict = previous }
            /did not come back/ && !watchdog { watchdog = $0 }
            { previous = $0 }
            END { if (!found) print (verdict != "" ? verdict : watchdog != "" ? watchdog : "see the log") }' "$log")"
    fi
    end=$(date +%s.%N)
    awk -v seed="$seed" -v s="$start" -v e="$end" -v r="$result" 'BEGIN { printf "seed %10s  %7.1f s  %s\n", seed, e - s, r }'
}
export -f run_one
export program keys logs

start=$(date +%s)
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} | tee "$logs/summary"
failed=$(grep -c ' FAILED' "$logs/summary" || true)
echo "soak sweep: $(( $# - failed )) of $# seeds passed in $(( $(date +%s) - start )) s"
[ "$failed" -eq 0 ]
