#!/usr/bin/env python3
"""Writes the web build's folder from the link's output: the engine's files under names that
carry a hash of their content (served as immutable), the page pointing at them, and the worker
with this build's file list and an id derived from the content, so that an unchanged rebuild
keeps every player's cache and a changed one reaches them.

  web/assemble.py LINK_DIR ICONS_DIR OUT [--note TEXT] [--brotli-cache DIR]

LINK_DIR holds quorvin.html, quorvin.js, quorvin.wasm and quorvin.data, and packs/ the asset packs
the page fetches once the engine runs (packs.json and <name>.pack); ICONS_DIR the icons.
--note TEXT goes into the page's <meta name="quorvin-note"> (the update test makes a second build so).
Each file that compresses gets a brotli copy beside it (NAME.br, made by the `brotli` command, kept
in --brotli-cache for the names that carry a hash), for the servers that send it where accepted
(web/serve.py does); without the command the build has none and the servers send gzip.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

WEB = os.path.dirname(os.path.abspath(__file__))


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        raise SystemExit(f"assemble: expected '{old}' once in {what}, found it {text.count(old)} times")
    return text.replace(old, new)


COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")
# quorvin.3081d67370c3.wasm: the names hashed() makes, each its content for good.
HASHED_NAME = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


def write_brotli(path, cache):
    """PATH.br beside PATH; a name with a hash in it is compressed once and kept in CACHE."""
    name = os.path.basename(path)
    kept = os.path.join(cache, name + ".br") if cache and HASHED_NAME.search(name) else None
    if kept and os.path.isfile(kept):
        shutil.copyfile(kept, path + ".br")
        return
    subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
    if kept:
        os.makedirs(cache, exist_ok=True)
        shutil.copyfile(path + ".br", kept)


def hashed(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("link_dir")
    parser.add_argument("icons_dir")
    parser.add_argument("out")
    parser.add_argument("--note", default="")
    parser.add_argument("--brotli-cache", default="")
    a = parser.parse_args()

    def read(name):
        with open(os.path.join(a.link_dir, name), "rb") as f:
            return f.read()

    files = {}  # name in the build -> bytes
    data, wasm = read("quorvin.data"), read("quorvin.wasm")
    data_name, wasm_name = hashed("quorvin.data", data), hashed("quorvin.wasm", wasm)
    loader = read("quorvin.js").decode("utf-8")
    # The data package's id is random per link; the content's hash keeps rebuilds identical.
    start = loader.find('"package_uuid":"')
    if start < 0:
        raise SystemExit("assemble: no package_uuid in quorvin.js")
    start += len('"package_uuid":"')
    end = loader.index('"', start)
    loader = loader[:start] + digest(data) + loader[end:]
    loader = replace_once(loader, 'REMOTE_PACKAGE_BASE="quorvin.data"', f'REMOTE_PACKAGE_BASE="{data_name}"', "quorvin.js")
    loader = replace_once(loader, 'wasmBinaryFile="quorvin.wasm"', f'wasmBinaryFile="{wasm_name}"', "quorvin.js")
    js = loader.encode("utf-8")
    js_name = hashed("quorvin.js", js)
    files.update({data_name: data, wasm_name: wasm, js_name: js})

    page = read("quorvin.html").decode("utf-8")
    page = replace_once(page, 'src="quorvin.js"', f'src="{js_name}"', "quorvin.html")
    # The engine and the boot pack are asked for with the page itself, not once the script has
    # arrived and run: on a slow link that is a round trip and the script's download earlier.
    preloads = "".join(f'<link rel="preload" href="{name}" as="fetch" crossorigin="anonymous">\n'
                       for name in (wasm_name, data_name))
    page = replace_once(page, "<!-- preloads -->\n", preloads, "quorvin.html")
    packs = []
    if os.path.isfile(os.path.join(a.link_dir, "packs", "packs.json")):
        packs = json.loads(read("packs/packs.json"))
    for pack in packs:
        content = read(f"packs/{pack['name']}.pack")
        if len(content) != sum(size for _, size in pack["files"]):
            raise SystemExit(f"assemble: packs/{pack['name']}.pack does not match packs.json")
        pack["url"] = hashed(f"quorvin-{pack['name']}.data", content)
        pack["size"] = len(content)
        files[pack["url"]] = content
    page = replace_once(page, "quorvinPacks: [],", f"quorvinPacks: {json.dumps(packs, ensure_ascii=False)},", "quorvin.html")
    if a.note:
        page = replace_once(page, "</head>", f'<meta name="quorvin-note" content="{a.note}">\n</head>', "quorvin.html")
    files["index.html"] = page.encode("utf-8")
    with open(os.path.join(WEB, "manifest.webmanifest"), "rb") as f:
        files["manifest.webmanifest"] = f.read()
    for icon in sorted(os.listdir(a.icons_dir)):
        if icon.endswith(".png"):
            with open(os.path.join(a.icons_dir, icon), "rb") as f:
                files[f"icons/{icon}"] = f.read()

    names = sorted(files)
    build_id = digest(b"".join(n.encode() + b"\0" + files[n] for n in names))
    with open(os.path.join(WEB, "sw.js.in"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD_ID@", build_id).replace("@FILES@", json.dumps(["./"] + names))
    files["sw.js"] = worker.encode("utf-8")

    staging = a.out + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    for name, content in files.items():
        path = os.path.join(staging, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    if shutil.which("brotli"):
        # Brotli at its best takes a fifth off gzip's wasm: a second earlier on a slow link.
        for name in files:
            if name.endswith(COMPRESSIBLE):
                write_brotli(os.path.join(staging, name), a.brotli_cache)
    else:
        print("assemble: no brotli command: the build has no .br copies, servers send gzip", file=sys.stderr)
    shutil.rmtree(a.out, ignore_errors=True)
    os.rename(staging, a.out)
    print(build_id)
    return 0


if __name__ == "__main__":
    sys.exit(main())
