#!/usr/bin/env python3
"""Serves the web build (build/web) over HTTP/1.1 as a production server should: the build's
brotli copy (NAME.br) or gzip where the browser accepts it, an ETag and Last-Modified on every reply (plain or compressed) so a revisit
costs a 304, files whose name carries their content's hash cached for good, the page, its worker
and the rest revalidated on each use, no directory listings, and 400 for a malformed path.

  web/serve.py DIR [--port P] [--bind ADDRESS]
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import posixpath
import re
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".txt")
# quorvin.3081d67370c3.js: the name changes whenever the content does.
HASHED_NAME = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


class Entry:
    """One file as served: its bytes, compressed bytes and validators, read once per change."""

    @staticmethod
    def identity(stat):
        # A redeploy may write a file of the same size within the clock's tick: the inode tells it.
        return (stat.st_ino, stat.st_mtime_ns, stat.st_ctime_ns, stat.st_size)

    def __init__(self, path, stat):
        with open(path, "rb") as f:
            self.body = f.read()
        self.key = Entry.identity(stat)
        tag = hashlib.sha256(self.body).hexdigest()[:20]
        self.etag = f'"{tag}"'
        self.last_modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        self.mtime = int(stat.st_mtime)
        self.gzip = gzip.compress(self.body, 6, mtime=0) if path.endswith(COMPRESSIBLE) else None
        self.gzip_etag = f'"{tag}-gz"'
        # The brotli copy made with the file, never an older one left beside a newer file.
        self.brotli = None
        self.brotli_etag = f'"{tag}-br"'
        try:
            br_stat = os.stat(path + ".br")
            if self.gzip is not None and br_stat.st_mtime_ns >= stat.st_mtime_ns:
                with open(path + ".br", "rb") as f:
                    self.brotli = f.read()
        except OSError:
            pass


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "quorvin-serve"
    sys_version = ""
    root = "."
    entries = {}
    lock = threading.Lock()

    def do_GET(self):
        self.reply(with_body=True)

    def do_HEAD(self):
        self.reply(with_body=False)

    def resolve(self):
        """The file a request path names, None when it names none, or raises ValueError."""
        raw = urllib.parse.urlsplit(self.path).path
        if not raw.startswith("/"):
            raise ValueError("the path must start with /")
        path = urllib.parse.unquote(raw, errors="strict")
        if "\0" in path or "\\" in path:
            raise ValueError("the path holds a NUL byte or a backslash")
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") for p in parts):
            raise ValueError("the path climbs out of the folder")
        if path.endswith("/"):
            parts.append("index.html")  # the page of a folder, never a listing
        if path.endswith(".br"):
            return None  # the compressed copies are sent as an encoding of their file, not as files
        full = os.path.join(self.root, *parts)
        return full if os.path.isfile(full) else None

    def entry(self, full):
        stat = os.stat(full)
        with self.lock:
            cached = self.entries.get(full)
            if cached is None or cached.key != Entry.identity(stat):
                cached = self.entries[full] = Entry(full, stat)
            return cached

    def reply(self, with_body):
        try:
            full = self.resolve()
        except (ValueError, UnicodeDecodeError) as e:
            self.send_error(400, f"malformed path: {e}")
            return
        if full is None:
            self.send_error(404)
            return
        try:
            entry = self.entry(full)
        except OSError:
            self.send_error(404)
            return
        accepted = {c.split(";")[0].strip() for c in self.headers.get("Accept-Encoding", "").split(",")}
        encoding = "br" if entry.brotli is not None and "br" in accepted else \
            "gzip" if entry.gzip is not None and "gzip" in accepted else None
        body, etag = {"br": (entry.brotli, entry.brotli_etag), "gzip": (entry.gzip, entry.gzip_etag),
                      None: (entry.body, entry.etag)}[encoding]
        status = 304 if self.fresh(etag, entry) else 200
        self.send_response(status)
        self.send_header("Content-Type", TYPES.get(posixpath.splitext(full)[1], "application/octet-stream"))
        self.send_header("Cache-Control", IMMUTABLE if HASHED_NAME.search(full) else REVALIDATE)
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", entry.last_modified)
        self.send_header("X-Content-Type-Options", "nosniff")
        if entry.gzip is not None:
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if status == 304:
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def fresh(self, etag, entry):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return etag in [m.strip().removeprefix("W/") for m in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return entry.mtime <= int(email.utils.parsedate_to_datetime(since).timestamp())
            except (TypeError, ValueError):
                return False
        return False

    def log_message(self, fmt, *args):
        if os.environ.get("QUORVIN_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        print(f"serve: no index.html in {a.dir}: build it first with scripts/web", file=sys.stderr)
        return 1
    Handler.root = os.path.abspath(a.dir)
    try:
        server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    except OSError as e:
        print(f"serve: cannot listen on {a.bind}:{a.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.daemon_threads = True
    print(f"serve: listening on {a.bind}:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
