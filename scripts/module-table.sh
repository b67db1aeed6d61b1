#!/usr/bin/env bash
# Writes the namespace -> files table of docs/glossary.md from the sources: every file of
# rackpilot/ and the shared layer (tests left out; not eqwizard/, platform/, tools/, bench/,
# fuzz/, systemtests/) that opens `namespace X {` is listed under X, except the platform's own
# namespaces (forward declarations of platform classes).
#   bash scripts/module-table.sh           rewrites the table in docs/glossary.md
#   bash scripts/module-table.sh --check   exits 1, showing the difference, when it is stale
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
doc="$root/docs/glossary.md"
begin='<!-- module-table:begin -->'
end='<!-- module-table:end -->'

table() {
    echo '| namespace | files |'
    echo '|---|---|'
    cd "$root"
    local platform
    platform="$(git ls-files 'platform/*.h' 'platform/*.cpp' | xargs grep -hoE '^namespace [A-Z][A-Za-z0-9]*' |
        sed 's/^namespace //' | LC_ALL=C sort -u | paste -sd'|' -)"
    git ls-files '*.h' '*.cpp' |
        grep -vE '^(eqwizard|platform|tools|bench|fuzz|systemtests)/|(^|/)tests/' |
        xargs grep -HoE '^namespace [A-Z][A-Za-z0-9]* *\{' |
        sed -E 's/^([^:]+):namespace ([A-Za-z0-9]+).*/\2 \1/' |
        grep -vE "^(${platform:-^$}) " |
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
        echo "docs/glossary.md: namespace table is stale; run: bash scripts/module-table.sh" >&2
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
