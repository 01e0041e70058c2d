#!/bin/sh
# Checks the README's map of the code (its section "### Where things are")
# against the source files (.cpp, .h, .c) of the project's folders: every
# file must be named in the row of its folder, and every file a row names
# must be there. A header and the source beside it are named once, by
# either (`writeset.h` or `writeset.cpp`). Reads files only: no display, no
# network, no build needed.
#
# Usage: check-code-map.sh [SOURCE_DIR]   (default: the folder above this script)
set -eu

root=${1:-$(dirname "$0")/..}
cd "$root"
readme=README.md
if [ ! -f "$readme" ]; then
    echo "check-code-map: no $readme in $(pwd)"
    exit 1
fi

folders="program model actions app desktop viewer cli tools bench tests"
for folder in $folders; do
    [ -d "$folder" ] && find "$folder" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \)
done | LC_ALL=C sort | LC_ALL=C awk -v readme="$readme" '
# The map: rows of the table in the section, each starting with its
# folders (`viewer/`) in the first column; file names (`glyphmodel.cpp`)
# anywhere in the row. Backticks are split apart: the even parts are quoted.
BEGIN {
    section = 0; found = 0; failed = 0; named = 0
    while ((getline line < readme) > 0) {
        number++
        if (line ~ /^### Where things are[ \t]*$/) {
            section = 1; found = 1; sectionLine = number
            continue
        }
        if (section && line ~ /^#/)
            section = 0
        if (!section || line !~ /^\|/)
            continue
        split(line, column, "|")
        parts = split(column[2], part, "`")
        count = 0; list = ""
        for (i = 2; i <= parts; i += 2) {
            if (part[i] ~ /\/$/) {
                rowFolder[++count] = part[i]
                list = list (count > 1 ? " " : "") part[i]
                folderLine[part[i]] = number
            }
        }
        if (count == 0)
            continue
        parts = split(line, part, "`")
        for (i = 2; i <= parts; i += 2) {
            name = part[i]
            if (name !~ /^[A-Za-z0-9_.+-]+\.(cpp|h|c)$/)
                continue
            named++
            namedName[named] = name
            namedLine[named] = number
            namedFolders[named] = list
            stem = name
            sub(/\.(cpp|h|c)$/, "", stem)
            for (f = 1; f <= count; f++)
                covered[rowFolder[f] stem] = 1
        }
    }
    close(readme)
    if (!found) {
        print readme ": no section \"### Where things are\": the map of the code is missing"
        failed = 1
    }
}

# Each source file, as find gives it: "actions/files/writeset.cpp". A file
# and its header or source beside it are one entry of the map.
found {
    path = $0
    sub(/^\.\//, "", path)
    present[path] = 1
    folder = path
    sub(/[^\/]*$/, "", folder)
    file = substr(path, length(folder) + 1)
    stem = file
    sub(/\.(cpp|h|c)$/, "", stem)
    if ((folder stem) in covered)
        next
    if (!((folder stem) in missing)) {
        missing[folder stem] = file
        beside[folder stem] = ""
        missingFolder[++missed] = folder
        missingUnit[missed] = folder stem
    } else {
        beside[folder stem] = beside[folder stem] (beside[folder stem] == "" ? "" : ", ") file
    }
}

END {
    for (n = 1; n <= missed; n++) {
        folder = missingFolder[n]
        file = missing[missingUnit[n]]
        what = folder file (beside[missingUnit[n]] == "" ? "" : " (and " beside[missingUnit[n]] " beside it)")
        if (folder in folderLine)
            print readme ":" folderLine[folder] ": " what " is not named in the map of the code: name `" file "` in the row of `" folder "` (line " folderLine[folder] ", under \"### Where things are\"), saying what it holds"
        else
            print readme ":" sectionLine ": " what " is not named in the map of the code, which has no row for " folder ": add a row for `" folder "` to the table under \"### Where things are\", naming `" file "` with what it holds"
        failed = 1
    }
    for (n = 1; n <= named; n++) {
        count = split(namedFolders[n], rowFolders, " ")
        there = 0
        for (f = 1; f <= count; f++) {
            if ((rowFolders[f] namedName[n]) in present)
                there = 1
        }
        if (!there) {
            print readme ":" namedLine[n] ": the row of `" namedFolders[n] "` names `" namedName[n] "`, which is not in " namedFolders[n] ": correct the name or take it out of the map"
            failed = 1
        }
    }
    if (failed)
        exit 1
    print "check-code-map: every source file is in the map of the code, and every file it names is there"
}
'
