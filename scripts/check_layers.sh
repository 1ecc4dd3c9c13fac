#!/bin/sh
# Fails when a layer includes from one above it: match/ and actors/ reach the app only through the
# seams they declare, and engine/ knows no game code. Run from anywhere; CTest runs it.
cd "$(dirname "$0")/.." || exit 2
status=0
check() {
    dirs=$1 pattern=$2 rule=$3
    found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" $dirs)
    if [ -n "$found" ]; then
        echo "$rule:"
        echo "$found"
        status=1
    fi
}
check "match actors" "app" "match/ and actors/ must not include from app/"
check "engine" "match|actors|progression|app|art|scenes" "engine/ must not include game headers"
exit $status
