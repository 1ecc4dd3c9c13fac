#!/bin/sh
# Fails when a C++ file does not follow .clang-format (clang-format from Debian; see scripts/setup.sh).
# Format a file with: clang-format -i FILE. Run from anywhere; CTest runs it.
cd "$(dirname "$0")/.." || exit 2
command -v clang-format >/dev/null 2>&1 || { echo "clang-format is not installed (scripts/setup.sh installs it)"; exit 2; }
status=0
for f in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find engine match actors progression art app scenes tests bench fuzz tools web -name '*.cpp' -o -name '*.h'); do
    if ! clang-format "$f" | cmp -s - "$f"; then
        echo "$f does not follow .clang-format (clang-format -i $f)"
        status=1
    fi
done
exit $status
