# Shared by the end-to-end scripts: waiting for the program's process. The caller
# defines fail().

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Waits until the program computes (half a processor or more): the render runs.
wait_for_busy() { # pid
    local before after
    for _ in $(seq 100); do
        before=$(cpu_ticks "$1")
        sleep 0.2
        after=$(cpu_ticks "$1")
        [ $((after - before)) -ge 10 ] && return 0
    done
    fail "the render did not start computing"
}

wait_for_end() { # pid, seconds: sets status to the exit status, or to "running"
    for _ in $(seq $(($2 * 50))); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.02
    done
    status=running
    kill -0 "$1" 2>/dev/null && return
    status=0
    wait "$1" 2>/dev/null || status=$?
}
