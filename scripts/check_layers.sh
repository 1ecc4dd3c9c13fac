#!/bin/sh
# Fails on an include that points the wrong way. Each layer may include only the layers listed for it
# (the same rules as the libraries in CMakeLists.txt, whose link check catches calls; this catches
# inline code and types, which leave no symbol to miss). Run from anywhere; CTest runs it.
cd "$(dirname "$0")/.." || exit 2
status=0
LAYERS="engine|progression|art|match|actors|app|scenes"
# The files that wire every layer together: they belong to the main library.
MAIN_FILES="app/main.cpp app/GameSetup.cpp app/GameSetup.h app/CommandLine.cpp app/CommandLine.h app/GameVersion.cpp"
# rule LAYER_DIRS ALLOWED_TOP_FOLDERS
rule() {
    dirs=$1 allowed=$2
    files=$(find $dirs -name '*.h' -o -name '*.cpp' | sort)
    for skip in $MAIN_FILES; do files=$(echo "$files" | grep -vx "$skip"); done
    [ -z "$files" ] && return
    found=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($LAYERS)/" $files /dev/null |
        grep -vE "include[[:space:]]*\"($allowed)/")
    if [ -n "$found" ]; then
        echo "$dirs may include only from $(echo "$allowed" | tr '|' ' '):"
        echo "$found"
        status=1
    fi
}
rule "engine" "engine"
rule "progression" "engine|progression"
rule "art" "engine|progression|art"
rule "match actors" "engine|progression|match|actors"
rule "app" "engine|progression|match|actors|art|app"
rule "scenes" "engine|progression|match|actors|art|app|scenes"
exit $status
