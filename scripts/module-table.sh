#!/usr/bin/env bash
# Writes the module -> files table of docs/glossary.md from the sources: every file of
# rackpilot/ and common/ (tests left out) that opens a `namespace ModX` is listed under ModX.
#   bash scripts/module-table.sh           rewrites the table in docs/glossary.md
#   bash scripts/module-table.sh --check   exits 1, showing the difference, when it is stale
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
doc="$root/docs/glossary.md"
begin='<!-- module-table:begin -->'
end='<!-- module-table:end -->'

table() {
    echo '| module | files |'
    echo '|---|---|'
    (cd "$root" && find rackpilot common -type f \( -name '*.h' -o -name '*.cpp' \) -not -path '*/tests/*' \
        -exec grep -HoE '^namespace Mod[A-Za-z0-9]+ *\{' {} + ) |
        sed -E 's/^([^:]+):namespace (Mod[A-Za-z0-9]+).*/\2 \1/' |
        LC_ALL=C sort -u |
        awk '{ if ($1 != m) { if (m != "") print "| `" m "` | " f " |"; m = $1; f = "`" $2 "`" }
               else f = f ", `" $2 "`" }
             END { if (m != "") print "| `" m "` | " f " |" }'
}

current() { sed -n "/^$begin\$/,/^$end\$/p" "$doc"; }
wanted() { echo "$begin"; table; echo "$end"; }

grep -qx "$begin" "$doc" && grep -qx "$end" "$doc" || { echo "markers missing in $doc" >&2; exit 2; }

if [[ "${1:-}" == "--check" ]]; then
    if ! diff <(current) <(wanted); then
        echo "docs/glossary.md: module table is stale; run: bash scripts/module-table.sh" >&2
        exit 1
    fi
    exit 0
fi

tmp="$(mktemp)"
{
    sed -n "1,/^$begin\$/p" "$doc" | sed '$d'
    wanted
    sed -n "/^$end\$/,\$p" "$doc" | sed '1d'
} > "$tmp"
mv "$tmp" "$doc"
