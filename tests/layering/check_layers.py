#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a folder above its own, or
the window of another subsystem (only app, which makes every window, may).

The order of the folders, bottom first, is the numbered list under
"## Layers" in docs/architecture.md, so the document and the check cannot
drift apart. Files directly in src/ (main.cpp) belong to app.
"""
import os
import re
import sys


def layers(architecture):
    order = []
    inside = False
    for line in open(architecture, encoding="utf-8"):
        if line.startswith("## "):
            inside = line.strip() == "## Layers"
            continue
        m = re.match(r"\s*\d+\.\s+`src/([a-z_]+)`", line)
        if inside and m:
            order.append(m.group(1))
    return order


def main(src, architecture):
    order = layers(architecture)
    if not order:
        print(f"{architecture}: no numbered list of `src/...` folders under '## Layers'")
        return 1
    rank = {folder: i for i, folder in enumerate(order)}
    headers = {}
    windows = set()  # headers that declare a window
    files = []
    for folder, _, names in os.walk(src):
        rel = os.path.relpath(folder, src)
        owner = "app" if rel == "." else rel.split(os.sep)[0]
        for name in names:
            if name.endswith((".h", ".cpp")):
                headers.setdefault(name, set()).add(owner)
                files.append((owner, os.path.join(folder, name)))
                if owner not in ("windows", "toolkit") and name.endswith(".h") and re.search(r"^class \w+ : public (Form|ListWindow|RecordWindow)\b",
                                                     open(os.path.join(folder, name), encoding="utf-8").read(), re.M):
                    windows.add(name)
    problems = []
    for owner, path in files:
        if owner not in rank:
            problems.append(f"{path}: folder '{owner}' is not in the layers of {architecture}")
            continue
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m:
                continue
            found = headers.get(os.path.basename(m.group(1)), set())
            if not found or owner in found:
                continue
            target = min(found, key=lambda f: rank.get(f, len(order)))
            if rank.get(target, len(order)) > rank[owner]:
                problems.append(f"{path}:{number}: {owner} includes {m.group(1)} of {target}, a folder above it")
            elif os.path.basename(m.group(1)) in windows and owner != "app":
                problems.append(f"{path}:{number}: {owner} includes the window {m.group(1)} of {target}: "
                                "open it through that folder's hand-offs or an opener")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
