#!/usr/bin/env python3
"""Serves the web build (build/web) over HTTP, gzip-compressed where the browser accepts it,
with the types browsers insist on (application/wasm, application/manifest+json).

  web/serve.py DIR [--port P] [--bind ADDRESS]
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
}
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compressed = {}  # path -> (mtime, bytes)

    def end_headers(self):
        # The page and its worker are checked on each visit, so a new build is picked up.
        if self.path.split("?")[0] in ("/", "/index.html", "/sw.js"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and path.endswith(COMPRESSIBLE) and os.path.isfile(path)):
            return super().send_head()
        mtime = os.path.getmtime(path)
        cached = self.compressed.get(path)
        if cached is None or cached[0] != mtime:
            with open(path, "rb") as f:
                cached = (mtime, gzip.compress(f.read(), 6))
            self.compressed[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _Body(body)

    def log_message(self, fmt, *args):
        if os.environ.get("QUORVIN_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


class _Body:
    def __init__(self, data):
        self.data = data
        self.done = False

    def read(self, n=-1):
        if self.done:
            return b""
        self.done = True
        return self.data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        print(f"serve: no index.html in {a.dir}: build it first with scripts/web", file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=a.dir)
    try:
        server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on {a.bind}:{a.port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"serve: listening on {a.bind}:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
