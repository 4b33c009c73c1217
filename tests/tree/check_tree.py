#!/usr/bin/env python3
"""Checks of the source tree that no compiler makes.

- A symbol defined weak in one object of the built libraries and strong in another:
  the weak one is a stand-in whose real definition has landed, so the stand-in is dead.
- A weak definition outside a *Placeholders.cpp file: stand-ins live in one file per
  coming subsystem, so that the work that builds it deletes one file.
- A global declared (extern) in two or more headers: each has one home.
- A text line named outside data/TextLines.h, or a line given two names there, or one
  name given to two lines: each line the code names has one name, in one place.
- An include outside the layer table: each folder of Src is a layer and includes only
  the layers below it (LAYERS), save the few edges EXTRA_EDGES names with their reason.
- Given the tests (--tests), the same of theirs: a test program includes the layer it
  tests and those below it (TEST_LAYERS), and of the test support (tests/support) only
  the libraries of its layer and below. Which support file is of which level, and which
  layer a level links, tests/CMakeLists.txt says (varnholt_test_support); a support
  header of no library of its own brings in what it includes. The support's own sources
  keep to their level's layer.
- Given a clang-format (--format), a source file that it would change: the tree keeps to
  the repository's .clang-format, so that a change's diff holds only what it changes.
- Given each layer's library (--layer), a call of one of its objects into what only a
  layer it may not include defines: the call that does not link, each library linking
  only the layers below it. A program's link finds such a call only when nothing else
  pulled in the object that defines it, and names a missing symbol, not the layer.

Usage: check_tree.py --src SRC [--tests TESTS] [--nm NM] [--lib LIB ...]
                     [--layer NAME=LIB ...] [--format CLANG_FORMAT --root ROOT]
       check_tree.py --self-test
Exits 1 with one line per fault, 0 when the tree is clean.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

STRONG_TYPES = set("TDBRGSC")
# "lib.a:obj.o:0000000000000000 W name" (the address is missing for some types)
NM_LINE = re.compile(r"^(.*?):\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z])\s+(.+)$")

# The layers from the ground up, and what each may include of ours besides itself.
_BELOW_RULES = {"data", "ground", "platform"}
_RULES = {"rules"} | _BELOW_RULES
_SCREENS = {"shell", "engine", "ai", "gamefile"} | _RULES
LAYERS = {
    "platform": set(),
    "ground": {"platform"},
    "data": {"ground", "platform"},
    "rules": _BELOW_RULES,
    # the files that fill and save the game state: a layer above the rules, which only
    # the screens and those above them reach (the display hears of loads through the
    # game files' hooks, which the installer gives them)
    "gamefile": _RULES,
    "ai": _RULES,
    "engine": _RULES,
    # the game messages and the session's transport: the network layer above plays the
    # messages on the screens, through the protocol's hooks
    "protocol": _RULES,
    "shell": _SCREENS - {"shell"},
    "network": _SCREENS | {"protocol"},
    "editors": _SCREENS,
    "main": {"platform", "ground", "data", "rules", "gamefile", "ai", "engine", "protocol",
             "shell", "network", "editors"},
}

# Edges beyond the table that the program's own structure needs:
# (file that includes, header it includes, why). None is needed today.
EXTRA_EDGES: list[tuple[str, str, str]] = []

# The folders of the tests, each one program (or a set of programs) of one layer: it
# links that layer's library with those below it.
TEST_LAYERS = {
    "platform": "platform",
    "data": "data",
    "rules": "rules",
    "rulesalone": "rules",
    "gamefile": "gamefile",
    "engine": "engine",
    "ai": "ai",
    "protocol": "protocol",
    "shell": "shell",
    "network": "network",
    "editors": "editors",
    "main": "main",
    # the hostile peer links the network layer; the other peers and the fuzz targets
    # are whole copies of the game, with every layer
    "nethostile": "network",
    "netcopy": "main",
    "netpeer": "main",
    "fuzz": "main",
}
# The folder of the test support, whose files are sorted into levels by the build, and
# the folder of the tree check's own snippets, which include only what they test.
SUPPORT_FOLDER = "support"
UNJUDGED_TEST_FOLDERS = {"tree"}

WEAK_TYPES = set("WV")

# The lines of the text tables that the code names live in one header, each line under
# one name: two names for a line, or one name for two lines, read as different words.
TEXT_LINES_HOME = "data/TextLines.h"
# A line's name: TEXT_ for the interface table, MISC_ for the misc table.
TEXT_LINE_DEF = re.compile(r"\b((?:TEXT|MISC)_[A-Z0-9_]+)\s*=\s*(\d+|(?:TEXT|MISC)_[A-Z0-9_]+)\b")
# Files whose TEXT_ constants are the tables' own numbers (their count, size, the tables
# themselves) or the text drawing's (colours, formats, sizes), not lines.
NOT_TEXT_LINE_FILES = {"data/Text.h", "engine/TextDraw.h", "engine/Modal.h"}
# Elsewhere, names that start as a line's do but give a place or a colour of text.
NOT_TEXT_LINES = {
    "TEXT_BOX_ELEMENT", "TEXT_BOX_LEFT", "TEXT_BOX_RIGHT", "TEXT_BOX_MIDDLE", "TEXT_BOX_WIDTH",
    "TEXT_BOX_HEIGHT", "TEXT_COLOUR", "TEXT_PAGE_FIRST_ELEMENT", "TEXT_PAGE_LAST_ELEMENT",
    "TEXT_PAGE_TEXT_OFFSET", "TEXT_PAGE_EMPTY_ELEMENT", "TEXT_PAGE_FOOT_ELEMENT",
}


def text_line_faults(files):
    """A text line named outside its header, named twice, or a name given to two lines."""
    faults = []
    names, lines = {}, {}
    for path, text in sorted(files.items()):
        if path in NOT_TEXT_LINE_FILES:
            continue
        for m in TEXT_LINE_DEF.finditer(strip_comments_and_strings(text)):
            name, value = m.group(1), m.group(2)
            if name in NOT_TEXT_LINES:
                continue
            if path != TEXT_LINES_HOME:
                faults.append(f"{path}: names the text line {name}; its name belongs in "
                              f"{TEXT_LINES_HOME}")
            elif not value.isdigit():
                faults.append(f"{path}: {name} is a second name of {value}")
            else:
                table = name.split("_")[0]
                if name in names:
                    faults.append(f"{path}: {name} is named twice")
                names[name] = value
                lines.setdefault((table, int(value)), []).append(name)
    for (table, line), named in sorted(lines.items()):
        if len(named) > 1:
            faults.append(f"{TEXT_LINES_HOME}: line {line} of the {table} table has the names "
                          f"{', '.join(named)}")
    return faults


def weak_and_strong(nm_lines):
    """Names defined weak in one object and strong in another, from `nm -A` lines."""
    weak, strong = {}, {}
    for line in nm_lines:
        m = NM_LINE.match(line)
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
        faults.extend(layer_faults(path, text))
    for name, paths in sorted(homes.items()):
        unique = sorted(set(paths))
        if len(unique) > 1:
            faults.append(f"{name}: declared in {', '.join(unique)}")
    faults.extend(text_line_faults(files))
    return faults


def layer_faults(path, text):
    """The includes of one file (path relative to Src) that its layer may not make."""
    layer = path.split("/")[0]
    if layer not in LAYERS:
        return [f"{path}: in no layer of the table"] if "/" in path else []
    extra = {(f, h) for f, h, _ in EXTRA_EDGES}
    faults = []
    for inc in quoted_includes(text):
        to = inc.split("/")[0]
        if "/" not in inc or to == layer or to not in LAYERS or to in LAYERS[layer]:
            continue
        if (path, inc) not in extra:
            faults.append(
                f"{path}: includes {inc}, a header of {to}, which {layer} may not include")
    return faults


def layer_call_faults(defined, undefined):
    """defined: {layer: set of symbols its library defines}; undefined: {layer: {source
    file: set of symbols its object needs}}. A symbol an object needs that its layer does
    not define and that only layers it may not include define is a call upwards; an
    extra edge of the table lets its file call the layer it includes."""
    extra = {(f, h.split("/")[0]) for f, h, _ in EXTRA_EDGES}
    faults = []
    for layer, objects in sorted(undefined.items()):
        allowed = LAYERS.get(layer, set())
        for path, needs in sorted(objects.items()):
            for sym in sorted(needs - defined.get(layer, set())):
                homes = {l for l, syms in defined.items() if sym in syms and l != layer}
                if not homes or homes & allowed or {(path, l) for l in homes} & extra:
                    continue
                faults.append(f"{path}: calls {sym} of {', '.join(sorted(homes))}")
    return faults


def layer_symbols(nm, lib, layer):
    """The symbols the library of a layer defines, and those each of its objects needs:
    (set, {source file relative to Src: set})."""
    lines = []
    for which in ("--defined-only", "--undefined-only"):
        lines.append(subprocess.run([nm, "-A", "-C", which, lib], capture_output=True,
                                    text=True, check=True).stdout.splitlines())
    return parse_layer_symbols(layer, *lines)


def parse_layer_symbols(layer, defined_lines, undefined_lines):
    defined, needs = set(), {}
    for line in defined_lines:
        m = NM_LINE.match(line)
        if m and m.group(2) in STRONG_TYPES | WEAK_TYPES | {"u"}:
            defined.add(m.group(3))
    for line in undefined_lines:
        m = NM_LINE.match(line)
        if m:
            # "lib.a:Place.cpp.o": the archive keeps the object's name
            obj = m.group(1).rsplit(":", 1)[-1]
            path = f"{layer}/{obj[:-2] if obj.endswith('.o') else obj}"
            needs.setdefault(path, set()).add(m.group(3))
    return defined, needs


def support_levels(cmake_text):
    """What tests/CMakeLists.txt says of the support: the level of each support file by
    its name without extension ("HeadlessPlayer": "screens"), the layer each level's
    library links ("screens": "shell"), and the levels each test folder's program takes
    ("engine": {"files", "rules", "engine", "engine_layer"})."""
    text = re.sub(r"#.*", "", cmake_text)
    layer_of_level = {}
    for level, lib in re.findall(
            r"target_link_libraries\(\s*varnholt_test_(\w+)\s+PUBLIC\s+varnholt_(\w+)", text):
        # the library of every layer is the program as a whole
        layer_of_level[level] = "main" if lib == "layers" else lib
    file_level = {}
    for level, files in re.findall(r"varnholt_test_support\(\s*(\w+)\s+([^)]*)\)", text):
        for name in files.split():
            file_level[os.path.splitext(name)[0]] = level
    sets = dict(re.findall(r"set\(\s*_support_(\w+)\s+([^)]*)\)", text))

    def resolve(name, seen=()):
        levels = set()
        for item in sets.get(name, "").split():
            m = re.fullmatch(r"\$\{_support_(\w+)\}", item)
            if m and m.group(1) not in seen:
                levels |= resolve(m.group(1), seen + (name,))
            elif item.startswith("varnholt_test_"):
                levels.add(item[len("varnholt_test_"):])
        return levels

    suite_levels = {suite: resolve(support) for suite, support in re.findall(
        r"varnholt_test_suite\(\s*(\w+)\s+varnholt_\w+\s+(\w+)\s*\)", text)}
    return file_level, layer_of_level, suite_levels


def test_layer_faults(tests, file_level, layer_of_level, suite_levels):
    """tests: {path relative to tests: text}, and what support_levels read. The includes
    of the tests and of the support that their layer and support levels do not allow."""
    faults = []

    def below(layer):
        return {layer} | LAYERS.get(layer, set())

    def judge(path, layers, levels, text, seen):
        for inc in quoted_includes(text):
            head = inc.split("/")[0]
            if head == SUPPORT_FOLDER:
                name = os.path.splitext(inc.split("/")[-1])[0]
                if name in file_level:
                    if file_level[name] not in levels:
                        faults.append(f"tests/{path}: includes {inc}, support of the"
                                      f" {file_level[name]} level, which it does not take")
                elif inc in tests and inc not in seen:
                    # a header of no library: what it includes, the file includes
                    judge(path, layers, levels, tests[inc], seen | {inc})
            elif head in LAYERS and "/" in inc and head not in layers:
                faults.append(f"tests/{path}: includes {inc}, a header of {head},"
                              f" which its program does not link")

    for path, text in sorted(tests.items()):
        folder = path.split("/")[0]
        if "/" not in path or folder in UNJUDGED_TEST_FOLDERS:
            continue
        if folder == SUPPORT_FOLDER:
            name = os.path.splitext(path.split("/")[-1])[0]
            level = file_level.get(name)
            if level and level in layer_of_level:
                # a support file reaches its level's layer and the levels below it
                layers = below(layer_of_level[level])
                levels = {l for l, lay in layer_of_level.items() if lay in layers}
                judge(path, layers, levels, text, {path})
            continue
        if folder not in TEST_LAYERS:
            faults.append(f"tests/{path}: in no test layer of the table")
            continue
        layer = TEST_LAYERS[folder]
        if folder in suite_levels:
            levels = suite_levels[folder]
        else:
            # a program of its own (the peers, the fuzz targets, the protocol alone):
            # the support of its layer and below
            levels = {l for l, lay in layer_of_level.items() if lay in below(layer)}
        layers = below(layer)
        for level in levels:
            layers |= below(layer_of_level.get(level, layer))
        judge(path, layers, levels, text, {path})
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


# The folders of the repository whose C++ sources keep to its .clang-format.
FORMATTED_FOLDERS = ("Src", "tests", "tools", "bench")


def format_faults(clang_format, root):
    """The sources below root's formatted folders that clang-format would change."""
    paths = []
    for folder in FORMATTED_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            paths.extend(os.path.join(dirpath, n) for n in names if n.endswith((".h", ".cpp")))

    def differs(path):
        # --dry-run with --Werror exits non-zero when the file would change.
        return subprocess.run([clang_format, "--dry-run", "--Werror", path],
                              capture_output=True, text=True).returncode != 0

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        verdicts = list(pool.map(differs, sorted(paths)))
    faults = []
    for path, bad in zip(sorted(paths), verdicts):
        if bad:
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            faults.append(f"{rel}: differs from .clang-format (clang-format -i {rel})")
    return faults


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
        "engine/Draw.cpp": '#include "engine/Gui.h"\n#include "rules/Unit.h"\n',
        "data/Map.cpp": '#include "ground/Debug.h"\n#include "engine/Gui.h"\n',
        "network/Mplay.cpp": '#include "shell/Scenscrn.h"\n#include "editors/Loadmap.h"\n',
        "main/Varnholt.cpp": '#include "editors/Loadmap.h"\n#include "network/Mplay.h"\n',
        "shell/Main.h": "extern int gMouseX;\n",
        "rules/Place.cpp": '#include "rules/Place.h"\n#include "shell/Deploy.h"\n',
        "data/Save.cpp": '// #include "shell/Forces.h" in a comment only\n#include "data/Save.h"\n',
        "rules/Stand.cpp": "__attribute__((weak)) void Later() {}\n",
        "network/NetworkPlaceholders.cpp": "__attribute__((weak)) void Later2() {}\n",
    })
    assert faults == [
        "data/Map.cpp: includes engine/Gui.h, a header of engine, which data may not include",
        "network/Mplay.cpp: includes editors/Loadmap.h, a header of editors, which network"
        " may not include",
        "rules/Place.cpp: includes shell/Deploy.h, a header of shell, which rules may not include",
        "rules/Stand.cpp: weak definition outside a stand-in file",
        "gMouseX: declared in engine/Gui.h, shell/Main.h",
    ], faults
    # An edge of the extra table passes; the same include from another file does not.
    EXTRA_EDGES.append(("ai/AiMove.cpp", "engine/Mapobj.h", "the self-test's"))
    try:
        assert layer_faults("ai/AiMove.cpp", '#include "engine/Mapobj.h"\n') == []
        assert layer_faults("ai/AiPlan.cpp", '#include "engine/Mapobj.h"\n') == [
            "ai/AiPlan.cpp: includes engine/Mapobj.h, a header of engine, which ai may not include"]
    finally:
        EXTRA_EDGES.pop()

    # The tests: the build sorts the support into levels, each linking one layer, and
    # says which levels each test program takes.
    cmake = """
# varnholt_test_support(commented Nothing.cpp)
varnholt_test_support(files TestSupport.cpp)
target_link_libraries(varnholt_test_files PUBLIC varnholt_platform)
varnholt_test_support(engine ScreenPng.cpp)
target_link_libraries(varnholt_test_engine PUBLIC varnholt_engine PkgConfig::PNG)
varnholt_test_support(screens HeadlessPlayer.cpp HotSeatStart.cpp)
target_link_libraries(varnholt_test_screens PUBLIC varnholt_shell)
varnholt_test_support(all_layers TestLayersAll.cpp)
target_link_libraries(varnholt_test_all_layers PUBLIC varnholt_layers)
set(_support_files varnholt_test_files)
set(_support_engine ${_support_files} varnholt_test_engine)
set(_support_shell ${_support_engine} varnholt_test_screens)
varnholt_test_suite(engine   varnholt_engine    engine)
varnholt_test_suite(shell    varnholt_shell     shell)
"""
    file_level, layer_of_level, suite_levels = support_levels(cmake)
    assert file_level == {"TestSupport": "files", "ScreenPng": "engine",
                          "HeadlessPlayer": "screens", "HotSeatStart": "screens",
                          "TestLayersAll": "all_layers"}, file_level
    assert layer_of_level == {"files": "platform", "engine": "engine", "screens": "shell",
                              "all_layers": "main"}, layer_of_level
    assert suite_levels == {"engine": {"files", "engine"},
                            "shell": {"files", "engine", "screens"}}, suite_levels
    faults = test_layer_faults({
        # an engine test: its layer, below it and its support pass; a shell header, the
        # shell's support, and a shell header through a header of no library do not
        "engine/DrawTest.cpp": '#include "engine/Draw.h"\n#include "rules/Unit.h"\n'
                               '#include "support/ScreenPng.h"\n#include "shell/Init.h"\n',
        "engine/HexTest.cpp": '#include "support/HeadlessPlayer.h"\n'
                              '#include "support/Points.h"\n',
        "support/Points.h": '#include "engine/Mapview.h"\n#include "shell/Mainscrn.h"\n',
        # a shell test takes the screens' support and the engine's
        "shell/StartTest.cpp": '#include "shell/Start.h"\n#include "support/HeadlessPlayer.h"\n'
                               '#include "support/ScreenPng.h"\n#include "support/Points.h"\n'
                               '#include "network/Mplay.h"\n',
        # the support itself keeps to its level's layer
        "support/ScreenPng.cpp": '#include "engine/Draw.h"\n#include "shell/Init.h"\n',
        "support/HeadlessPlayer.cpp": '#include "shell/Init.h"\n#include "support/ScreenPng.h"\n',
        # a peer of every layer may include any of them; the snippets of the tree check
        # are not judged; a folder of no layer is named
        "netcopy/NetCopy.cpp": '#include "editors/Editmap.h"\n#include "support/TestLayersAll.h"\n',
        "tree/flag_slots.cpp": '#include "shell/Init.h"\n',
        "odd/Thing.cpp": '#include "engine/Draw.h"\n',
        "CMakeLists.txt": "",
    }, file_level, layer_of_level, suite_levels)
    assert faults == [
        "tests/engine/DrawTest.cpp: includes shell/Init.h, a header of shell, which its"
        " program does not link",
        "tests/engine/HexTest.cpp: includes support/HeadlessPlayer.h, support of the screens"
        " level, which it does not take",
        "tests/engine/HexTest.cpp: includes shell/Mainscrn.h, a header of shell, which its"
        " program does not link",
        "tests/odd/Thing.cpp: in no test layer of the table",
        "tests/shell/StartTest.cpp: includes network/Mplay.h, a header of network, which its"
        " program does not link",
        "tests/support/ScreenPng.cpp: includes shell/Init.h, a header of shell, which its"
        " program does not link",
    ], faults

    # A line named outside its header, or aliased, is named; in the header, a line
    # with two names and a name given twice are. The tables' own numbers and the
    # listed names of places are not lines; comments are not read.
    assert text_line_faults({
        "data/TextLines.h": "constexpr int TEXT_CLOSE = 440;\nconstexpr int TEXT_EXIT = 440;\n"
                            "constexpr int TEXT_SAVE = 235;\nconstexpr int TEXT_SAVE = 236;\n"
                            "constexpr int MISC_LEVEL = 440;\n",
        "shell/Airscrn.cpp": "constexpr int TEXT_FLY = 487, TEXT_BOX_LEFT = 190;\n"
                             "// constexpr int TEXT_OLD = 12;\nif (t == TEXT_CLOSE) {}\n",
        "editors/editmenu.h": "constexpr int TEXT_QUIT = TEXT_CLOSE;\n",
        "data/Text.h": "enum TextTable { TEXT_EQUIP = 0, TEXT_GUI = 2 };\n",
    }) == [
        "data/TextLines.h: TEXT_SAVE is named twice",
        "editors/editmenu.h: names the text line TEXT_QUIT; its name belongs in data/TextLines.h",
        "shell/Airscrn.cpp: names the text line TEXT_FLY; its name belongs in data/TextLines.h",
        "data/TextLines.h: line 440 of the TEXT table has the names TEXT_CLOSE, TEXT_EXIT",
    ]

    # The symbols of a layer's library, as nm -A prints them, by the source file of
    # each object.
    defined, needs = parse_layer_symbols(
        "rules",
        ["lib/libvarnholt_rules.a:Place.cpp.o:0000000000000010 T PlaceUnit(int, int)",
         "lib/libvarnholt_rules.a:Place.cpp.o:0000000000000000 W std::min<int>(int, int)",
         "lib/libvarnholt_rules.a:Hex.cpp.o:0000000000000000 B gHexes"],
        ["lib/libvarnholt_rules.a:Place.cpp.o:                 U DrawHex(int, int)",
         "lib/libvarnholt_rules.a:Place.cpp.o:                 U gHexes",
         "lib/libvarnholt_rules.a:Hex.cpp.o:                 U memcpy"])
    assert defined == {"PlaceUnit(int, int)", "std::min<int>(int, int)", "gHexes"}, defined
    assert needs == {"rules/Place.cpp": {"DrawHex(int, int)", "gHexes"},
                     "rules/Hex.cpp": {"memcpy"}}, needs

    # A call upwards: Place needs what only the engine defines. A symbol the layer
    # defines itself, one an allowed layer also defines, one no layer of ours defines
    # (the C library's), and the engine's Mapobj called from the file of the table's
    # extra edge pass.
    EXTRA_EDGES.append(("ai/AiMove.cpp", "engine/Mapobj.h", "the self-test's"))
    try:
        defined = {"rules": {"Own"}, "data": {"Shared"}, "engine": {"Draw", "Shared", "Mapobj"},
                   "shell": {"Deploy"}, "ai": set()}
        undefined = {"rules": {"rules/Place.cpp": {"Own", "Shared", "Draw", "memcpy"},
                               "rules/Hex.cpp": {"Deploy"}},
                     "ai": {"ai/AiMove.cpp": {"Mapobj"}, "ai/AiPlan.cpp": {"Mapobj"}},
                     "engine": {"engine/Draw.cpp": {"Own"}}}
        assert layer_call_faults(defined, undefined) == [
            "ai/AiPlan.cpp: calls Mapobj of engine",
            "rules/Hex.cpp: calls Deploy of shell",
            "rules/Place.cpp: calls Draw of engine",
        ]
    finally:
        EXTRA_EDGES.pop()
    # A file laid out otherwise than the repository's .clang-format says is named; one
    # that keeps to it is not (when a clang-format is at hand).
    clang_format = shutil.which("clang-format-14") or shutil.which("clang-format")
    if clang_format:
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, ".clang-format"), "w") as f:
                f.write("BasedOnStyle: LLVM\n")
            os.makedirs(os.path.join(root, "Src", "rules"))
            os.makedirs(os.path.join(root, "build"))
            for rel, text in (("Src/rules/Kept.cpp", "int gKept = 1;\n"),
                              ("Src/rules/Loose.cpp", "int   gLoose=1 ;\n"),
                              ("build/Made.cpp", "int   gMade=1 ;\n")):
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            got = format_faults(clang_format, root)
            assert got == ["Src/rules/Loose.cpp: differs from .clang-format"
                           " (clang-format -i Src/rules/Loose.cpp)"], got
    print("self-test passed")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src")
    ap.add_argument("--tests", help="the tests, with the CMakeLists.txt that sorts their support")
    ap.add_argument("--nm", default="nm")
    ap.add_argument("--lib", action="append", default=[])
    ap.add_argument("--layer", action="append", default=[],
                    help="NAME=LIB: the library of one layer")
    ap.add_argument("--format", help="the clang-format that judges the sources' layout")
    ap.add_argument("--root", help="the repository, whose .clang-format --format applies")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    if not args.src:
        ap.error("--src is required")

    tree = read_tree(args.src)
    faults = tree_faults(tree)
    if args.tests:
        with open(os.path.join(args.tests, "CMakeLists.txt"), encoding="utf-8") as f:
            sorting = support_levels(f.read())
        faults.extend(test_layer_faults(read_tree(args.tests), *sorting))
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
    defined, undefined = {}, {}
    for spec in args.layer:
        name, _, lib = spec.partition("=")
        if not os.path.exists(lib):
            faults.append(f"{lib}: not built")
            continue
        # a layer may have more than one library (the platform's backends)
        syms, needs = layer_symbols(args.nm, lib, name)
        defined.setdefault(name, set()).update(syms)
        for path, n in needs.items():
            undefined.setdefault(name, {}).setdefault(path, set()).update(n)
    if args.layer:
        faults.extend(layer_call_faults(defined, undefined))
    if args.format:
        faults.extend(format_faults(args.format, args.root or os.path.dirname(args.src)))
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
