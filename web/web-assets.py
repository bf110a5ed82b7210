#!/usr/bin/env python3
"""Writes the browser build's copy of assets/, lighter to download than the desktop's:

  - the font cut down to what the game can show: ASCII (digits included), the glyph collection's
    fixed words and level titles, every "text" and "format" of the scenes and templates, and the
    characters of the string literals in src/ (the labels the code sets itself);
  - each WAV effect as Ogg Vorbis (the resource loader finds a clip by its name without
    extension, trying ".wav" then ".ogg", so the content refers to it unchanged);
  - everything else as it is.

The copy is then split for the page's load: CACHE/<key>/boot holds what the start-up scene and
its loading screen read (the scenes, the catalogue, the font, the sounds the start-up scene names),
preloaded before the engine starts; CACHE/<key>/packs holds the rest as packs the page fetches
once the engine runs: "rest" (levels, option items, skeletons, the other sounds; the main scene
waits for it) and then "tune" (the music, played when it arrives). packs.json lists each pack's
files in the order of their bytes in <name>.pack.

The desktop keeps the full assets/. The copy goes to CACHE/<key>, the key being a hash of the
assets, the sources' texts, this script and the tools' versions, so an unchanged tree is made once
and rebuilds stay byte-identical (oggenc is given a fixed stream serial).

  web/web-assets.py ROOT CACHE      prints CACHE/<key>

Needs fontTools (python3-fonttools) and oggenc (vorbis-tools).
"""
import fnmatch
import glob
import hashlib
import importlib.machinery
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys

FONT = "Fonts/WenQuanYiMicroHei.ttf"
OGG_QUALITY = "3"  # synthesised effects: no audible difference from the WAV at this setting
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
STARTUP_SCENE = "Scenes/Startup.json"
# Read before the first frame besides what the start-up scene names: the main scene is parsed at
# the start so that broken content fails early, and the catalogue is read by the game's data.
BOOT = [STARTUP_SCENE, "Scenes/Main.json", "Config/*", FONT]
# The music comes last of all: the game starts it when it arrives.
LAST = ["Audio/Bgm_*"]


def fail(message):
    sys.exit(f"web-assets: {message}")


def subset_font_module(root):
    """tools/subset-font, for its reading of the scenes', templates' and titles' texts."""
    path = os.path.join(root, "tools", "subset-font")
    loader = importlib.machinery.SourceFileLoader("subset_font", path)
    spec = importlib.util.spec_from_loader("subset_font", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def source_literal_text(root):
    """The non-ASCII characters of every string literal in src/: the glyph collection's fixed
    words and the labels the code writes (a superset: log lines count too)."""
    chars = set()
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*.[ch]*"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            for line in f:
                for literal in LITERAL.findall(line):
                    chars.update(c for c in literal if ord(c) > 0x7E)
    return "".join(sorted(chars))


def tool_versions():
    ogg = subprocess.run(["oggenc", "--version"], capture_output=True, text=True)
    if ogg.returncode != 0:
        fail("oggenc not found (apt-get install vorbis-tools)")
    try:
        import fontTools
    except ImportError:
        fail("fontTools not found (apt-get install python3-fonttools)")
    return f"{ogg.stdout.strip()} fontTools {fontTools.version}"


def tree_digest(assets, extra):
    h = hashlib.sha256(extra.encode("utf-8"))
    for path in sorted(glob.glob(os.path.join(assets, "**", "*"), recursive=True)):
        if os.path.isfile(path):
            h.update(os.path.relpath(path, assets).encode("utf-8") + b"\0")
            with open(path, "rb") as f:
                h.update(f.read())
    return h.hexdigest()[:16]


def write_font(source, out, text, code_text):
    """The font cut to `text` (the content's, which it must hold) and `code_text` (the code's
    literals, log lines among them: what the font lacks of those is left out)."""
    from fontTools import subset
    from fontTools.ttLib import TTFont
    font = TTFont(source, recalcTimestamp=False)  # the same bytes on every run
    cmap = font.getBestCmap()
    missing = sorted(set(c for c in text if ord(c) not in cmap and not c.isspace()))
    if missing:
        fail(f"{source} lacks {''.join(missing)!r}, which the game shows (tools/subset-font regenerates it)")
    text += "".join(c for c in code_text if ord(c) in cmap)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(set(text))))
    subsetter.subset(font)
    font.save(out)
    kept = TTFont(out).getBestCmap()
    lost = sorted(c for c in set(text) if ord(c) in cmap and ord(c) not in kept)
    if lost:
        fail(f"{out}: the subset lost {''.join(lost)!r}")


def scene_paths(scene_file):
    """Every string in the scene, the resource paths it names among them."""
    with open(scene_file, encoding="utf-8") as f:
        scene = json.load(f)
    found, stack = set(), [scene]
    while stack:
        value = stack.pop()
        if isinstance(value, dict):
            stack.extend(value.values())
        elif isinstance(value, list):
            stack.extend(value)
        elif isinstance(value, str):
            found.add(value)
    return found


def split_packs(copy, out):
    """Copies the boot files of `copy` into out/boot and packs the others into out/packs."""
    files = sorted(os.path.relpath(p, copy).replace(os.sep, "/")
                   for p in glob.glob(os.path.join(copy, "**", "*"), recursive=True) if os.path.isfile(p))
    named = scene_paths(os.path.join(copy, STARTUP_SCENE))
    matches = lambda f, patterns: any(fnmatch.fnmatchcase(f, p) for p in patterns)
    last = [f for f in files if matches(f, LAST)]
    boot = [f for f in files if f not in last and (matches(f, BOOT) or os.path.splitext(f)[0] in named)]
    rest = [f for f in files if f not in boot and f not in last]
    for f in BOOT:
        if not any(fnmatch.fnmatchcase(b, f) for b in boot):
            fail(f"{f}: not in the assets, but the start needs it")
    for f in boot:
        os.makedirs(os.path.dirname(os.path.join(out, "boot", f)), exist_ok=True)
        shutil.copyfile(os.path.join(copy, f), os.path.join(out, "boot", f))
    os.makedirs(os.path.join(out, "packs"))
    index = []
    for name, members, awaited in (("rest", rest, True), ("tune", last, False)):
        if not members:
            continue
        entries = []
        with open(os.path.join(out, "packs", name + ".pack"), "wb") as pack:
            for f in members:
                with open(os.path.join(copy, f), "rb") as src:
                    data = src.read()
                pack.write(data)
                entries.append([f, len(data)])
        index.append({"name": name, "awaited": awaited, "files": entries})
    with open(os.path.join(out, "packs", "packs.json"), "w", encoding="utf-8") as f:
        json.dump(index, f, ensure_ascii=False, indent=1)


def main():
    if len(sys.argv) != 3:
        fail("usage: web/web-assets.py ROOT CACHE")
    root, cache = (os.path.abspath(p) for p in sys.argv[1:])
    assets = os.path.join(root, "assets")
    module = subset_font_module(root)
    text = "".join(chr(c) for c in range(0x20, 0x7F)) + module.content_texts(assets)
    text = text.replace("\n", "").replace("\r", "")
    code_text = source_literal_text(root)
    with open(os.path.abspath(__file__), encoding="utf-8") as f:
        me = f.read()
    key = tree_digest(assets, me + text + code_text + tool_versions())
    out = os.path.join(cache, key, "assets")
    if os.path.isfile(os.path.join(cache, key, "done")):
        print(os.path.join(cache, key))
        return 0

    shutil.rmtree(cache, ignore_errors=True)  # an older key's copy is of no further use
    shutil.copytree(assets, out, ignore=shutil.ignore_patterns("*.wav", os.path.basename(FONT)))
    write_font(os.path.join(assets, FONT), os.path.join(out, FONT), text, code_text)
    for wav in sorted(glob.glob(os.path.join(assets, "**", "*.wav"), recursive=True)):
        ogg = os.path.join(out, os.path.relpath(wav, assets))[: -len(".wav")] + ".ogg"
        if os.path.exists(os.path.splitext(wav)[0] + ".ogg"):
            fail(f"{wav}: an .ogg of the same name exists; the loader would pick the WAV on the desktop")
        run = subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", "1", "-o", ogg, wav],
                             capture_output=True, text=True)
        if run.returncode != 0:
            fail(f"oggenc failed on {wav}: {run.stderr.strip()}")
    split_packs(out, os.path.join(cache, key))
    open(os.path.join(cache, key, "done"), "w").close()
    print(os.path.join(cache, key))
    return 0


if __name__ == "__main__":
    sys.exit(main())
