#!/usr/bin/env python3
"""Checks of the source tree that no compiler makes.

- A symbol defined weak in one object of the built libraries and strong in another:
  the weak one is a stand-in whose real definition has landed, so the stand-in is dead.
- A weak definition outside a *Placeholders.cpp file: stand-ins live in one file per
  coming subsystem, so that the work that builds it deletes one file.
- A global declared (extern) in two or more headers: each has one home.
- A file of Src/rules or Src/data that includes a header of Src/shell: the rules and
  the data files do not lean on the screens.

Usage: check_tree.py --src SRC [--nm NM] [--lib LIB ...]
       check_tree.py --self-test
Exits 1 with one line per fault, 0 when the tree is clean.
"""
import argparse
import os
import re
import subprocess
import sys

STRONG_TYPES = set("TDBRGSC")
WEAK_TYPES = set("WV")


def weak_and_strong(nm_lines):
    """Names defined weak in one object and strong in another, from `nm -A` lines."""
    weak, strong = {}, {}
    for line in nm_lines:
        # "lib.a:obj.o:0000000000000000 W name" (the address is missing for some types)
        m = re.match(r"^(.*?):\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z])\s+(.+)$", line)
        if not m:
            continue
        where, kind, name = m.groups()
        if kind in WEAK_TYPES:
            weak.setdefault(name, where)
        elif kind in STRONG_TYPES:
            strong.setdefault(name, where)
    return sorted((name, weak[name], strong[name]) for name in weak if name in strong)


def strip_comments_and_strings(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"//[^\n]*", "", text)


def extern_globals(text):
    """The names a header declares extern (not functions, not extern "C" blocks)."""
    text = strip_comments_and_strings(text)
    names = []
    for m in re.finditer(r'\bextern\s+(?!"C")([^;{}=]*)(?:=[^;]*)?;', text):
        decl = m.group(1)
        prev = None
        while prev != decl:  # template arguments may hold commas
            prev = decl
            decl = re.sub(r"<[^<>]*>", " ", decl)
        if re.search(r"\(\s*\*", decl) is None and "(" in decl:
            continue  # a function
        decl = re.sub(r"\[[^\]]*\]", "", decl)
        for part in decl.split(","):
            part = re.sub(r"\(\s*\*\s*(\w+)\s*\).*", r"\1", part.split("=")[0])
            ids = re.findall(r"[A-Za-z_]\w*", part)
            if ids:
                names.append(ids[-1])
    return names


def weak_definitions(text):
    text = strip_comments_and_strings(text)
    return len(re.findall(r"__attribute__\s*\(\(\s*weak\s*\)\)|\[\[\s*gnu::weak\s*\]\]", text))


def quoted_includes(text):
    return re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M)


def tree_faults(files):
    """files: {path relative to Src: text}. Returns the fault lines of the source checks."""
    faults = []
    homes = {}
    for path, text in sorted(files.items()):
        if path.endswith(".h"):
            for name in extern_globals(text):
                homes.setdefault(name, []).append(path)
        if path.endswith(".cpp") and not path.endswith("Placeholders.cpp") and weak_definitions(text):
            faults.append(f"{path}: weak definition outside a stand-in file")
        if path.startswith(("rules/", "data/")):
            for inc in quoted_includes(text):
                if inc.startswith("shell/"):
                    faults.append(f"{path}: includes {inc}, a header of the shell")
    for name, paths in sorted(homes.items()):
        unique = sorted(set(paths))
        if len(unique) > 1:
            faults.append(f"{name}: declared in {', '.join(unique)}")
    return faults


def read_tree(src):
    files = {}
    for root, _, names in os.walk(src):
        for n in names:
            if n.endswith((".h", ".cpp")):
                p = os.path.join(root, n)
                with open(p, encoding="utf-8", errors="replace") as f:
                    files[os.path.relpath(p, src).replace(os.sep, "/")] = f.read()
    return files


def self_test():
    nm = [
        "libcore.a:Stand.cpp.o:0000000000000000 W DrawChat()",
        "libcore.a:Chat.cpp.o:0000000000000010 T DrawChat()",
        "libcore.a:A.cpp.o:0000000000000000 W inline_helper()",
        "libcore.a:B.cpp.o:0000000000000000 W inline_helper()",
        "libcore.a:Stand.cpp.o:0000000000000004 V gPanel",
        "libcore.a:Other.cpp.o:                 U gPanel",
        "libcore.a:Init.cpp.o:0000000000000020 B gShapes",
        "libcore.a:Old.cpp.o:0000000000000000 V gShapes",
    ]
    got = [n for n, _, _ in weak_and_strong(nm)]
    assert got == ["DrawChat()", "gShapes"], got

    assert extern_globals(
        "extern int32_t gMouseX, gMouseY; // pointer\n"
        "extern std::array<HotspotRecord, N + 1> gButtons;\n"
        "extern char gScratch[SIZE];\n"
        "extern void (*gHook)(int);\n"
        'extern "C" int main2(int);\n'
        "extern const int16_t gFrame[16] = {1, 2};\n"
        "int Visible(int a, int b);\n"
        "// extern int gInComment;\n"
    ) == ["gMouseX", "gMouseY", "gButtons", "gScratch", "gHook", "gFrame"]

    faults = tree_faults({
        "engine/Gui.h": "extern int gMouseX;\nextern int gOnce;\n",
        "shell/Main.h": "extern int gMouseX;\n",
        "rules/Place.cpp": '#include "rules/Place.h"\n#include "shell/Deploy.h"\n',
        "data/Save.cpp": '// #include "shell/Forces.h" in a comment only\n#include "data/Save.h"\n',
        "rules/Stand.cpp": "__attribute__((weak)) void Later() {}\n",
        "network/NetworkPlaceholders.cpp": "__attribute__((weak)) void Later2() {}\n",
    })
    assert faults == [
        "rules/Place.cpp: includes shell/Deploy.h, a header of the shell",
        "rules/Stand.cpp: weak definition outside a stand-in file",
        "gMouseX: declared in engine/Gui.h, shell/Main.h",
    ], faults
    print("self-test passed")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src")
    ap.add_argument("--nm", default="nm")
    ap.add_argument("--lib", action="append", default=[])
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    if not args.src:
        ap.error("--src is required")

    faults = tree_faults(read_tree(args.src))
    libs = [l for l in args.lib if l]
    for lib in libs:
        if not os.path.exists(lib):
            faults.append(f"{lib}: not built")
    libs = [l for l in libs if os.path.exists(l)]
    if libs:
        out = subprocess.run([args.nm, "-A", "-C", "--defined-only", *libs],
                             capture_output=True, text=True, check=True).stdout
        for name, weak_at, strong_at in weak_and_strong(out.splitlines()):
            faults.append(f"{name}: weak in {weak_at}, defined in {strong_at}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
