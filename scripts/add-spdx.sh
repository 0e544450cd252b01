#!/usr/bin/env bash
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the top
# of every source file that lacks one, in the file's own comment form (after
# a #! or <?xml line). Running it again changes nothing.
#   scripts/add-spdx.sh          add the missing lines
#   scripts/add-spdx.sh --check  only list the files without one; fails if any
# Source files: C++, CMake, shell, Python, Qt Designer and resource files,
# manual pages; tracked or new, not ignored.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly tag='SPDX-License-Identifier: GPL-3.0-or-later'
check=false
[ "${1:-}" = --check ] && check=true

list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . -path './build*' -prune -o -path ./.git -prune -o -type f -printf '%P\0'
    fi
}

# The comment that carries the line, or nothing for a file that is no source.
comment_for() {
    local file=$1 first
    case "$file" in
        *.cpp | *.cc | *.c | *.h | *.hpp) echo "// $tag"; return ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo "# $tag"; return ;;
        *.ui | *.qrc) echo "<!-- $tag -->"; return ;;
        docs/man/*.[1-9]) echo ".\\\" $tag"; return ;;
    esac
    # Scripts without an extension are known by their #! line.
    IFS= read -r first <"$file" 2>/dev/null || true
    case "$first" in
        '#!'*sh* | '#!'*python*) echo "# $tag" ;;
    esac
}

missing=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    comment=$(comment_for "$file")
    [ -n "$comment" ] || continue
    # Not head | grep: with pipefail, grep leaving early can fail the pipe.
    awk 'FNR > 5 { exit } /SPDX-License-Identifier:/ { found = 1; exit } END { exit !found }' "$file" &&
        continue
    missing+=("$file")
    $check && continue

    IFS= read -r first <"$file" || true
    case "$first" in
        '#!'* | '<?xml'*) after=1 ;; # the first line must stay first
        *) after=0 ;;
    esac
    tmp=$(mktemp "$file.spdx.XXXXXX")
    {
        head -n "$after" "$file"
        printf '%s\n' "$comment"
        tail -n "+$((after + 1))" "$file"
    } >"$tmp"
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
done < <(list_files)

if $check; then
    if ((${#missing[@]})); then
        echo "Source files without \"$tag\" (scripts/add-spdx.sh adds it):" >&2
        printf '  %s\n' "${missing[@]}" >&2
        exit 1
    fi
elif ((${#missing[@]})); then
    echo "Added the licence line to ${#missing[@]} files."
fi
