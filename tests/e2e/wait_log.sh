# Sourced by the end-to-end helpers. With E2E_WAIT_LOG=FILE, every wait appends a line to FILE:
# the script, the wait's kind, the seconds it took and what it waited for; the limits of the
# waits are measured so.

# Logs a wait of kind $1 that started at $2 ($EPOCHREALTIME); the rest says what it waited for.
log_wait() {
    [ -n "${E2E_WAIT_LOG:-}" ] || return 0
    local kind=$1 start=$2
    shift 2
    awk -v a="$start" -v b="$EPOCHREALTIME" -v k="$kind" -v s="$(basename "$0")" -v w="$*" \
        'BEGIN { printf "%s %s %.2f %s\n", s, k, b - a, w }' >>"$E2E_WAIT_LOG"
}
