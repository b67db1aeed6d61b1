#!/usr/bin/env python3
"""Checks that every row of docs/glossary.md's former-name tables leads to code: the file it
names exists and holds the new name (for `Owner::Name`, one of its files holds the owner
and one the name, as a class and the base class it inherits the member from).
    python3 scripts/glossary-check.py        exits 1 and lists the rows that lead nowhere
"""
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
doc = os.path.join(root, 'docs', 'glossary.md')
row = re.compile(r'^\| `([^`]+)` \| `([^`]+)` \| (.*)\|\s*$')
bad = []
section = ''
texts = {}
for n, line in enumerate(open(doc, encoding='utf-8'), 1):
    if line.startswith('## '):
        section = line[3:].strip()
        continue
    if section not in ('Former names', 'Former control names', 'Names kept'):
        continue
    m = row.match(line)
    if not m:
        continue
    new = re.sub(r'\(.*\)$', '', m.group(2))
    new = re.sub(r'\(n\)|\.Caption$', '', new)
    parts = [p for p in re.split(r'::|\.', new) if p]
    need = [parts[-1]] + ([parts[-2]] if len(parts) > 1 else [])
    paths = re.findall(r'`([^`]+)`', m.group(3))
    if not paths:
        bad.append(f'{n}: {m.group(1)}: no file')
        continue
    listed = []
    for p in paths:
        full = os.path.join(root, p)
        if os.path.isfile(full):
            if p not in texts:
                texts[p] = open(full, encoding='utf-8', errors='replace').read()
            listed.append(texts[p])
    found = all(any(re.search(r'(?<![A-Za-z0-9_])' + re.escape(w) + r'(?![A-Za-z0-9_])', t)
                    for t in listed) for w in need)
    if not found:
        bad.append(f'{n}: {m.group(1)} -> {m.group(2)} not in {", ".join(paths)}')
for b in bad:
    print(b)
if bad:
    print(f'docs/glossary.md: {len(bad)} rows lead nowhere', file=sys.stderr)
    sys.exit(1)
