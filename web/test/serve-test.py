#!/usr/bin/env python3
"""web/serve.py from outside, over one HTTP/1.1 connection: validators and 304s on plain and
compressed replies, the build's brotli copies, the cache rules, no listing, 400 for malformed paths.

  python3 web/test/serve-test.py
"""
import http.client
import os
import re
import subprocess
import sys
import tempfile
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve.py")


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        files = {"index.html": b"<!doctype html><p>page</p>" * 40, "sw.js": b"// worker\n" * 40,
                 "quorvin.0123456789ab.wasm": b"\0asm" + bytes(range(256)) * 8, "icons/icon.png": b"\x89PNG...",
                 "icons/index.html": b"nested page"}
        for name, body in files.items():
            os.makedirs(os.path.dirname(os.path.join(cls.dir.name, name)), exist_ok=True)
            with open(os.path.join(cls.dir.name, name), "wb") as f:
                f.write(body)
        os.makedirs(os.path.join(cls.dir.name, "empty"))
        # Brotli copies as the build writes them (the server sends them as they are): the wasm's made
        # with it, the worker's left from an older build, so older than the file beside it.
        cls.wasm_br = b"brotli bytes of the wasm"
        with open(os.path.join(cls.dir.name, "quorvin.0123456789ab.wasm.br"), "wb") as f:
            f.write(cls.wasm_br)
        with open(os.path.join(cls.dir.name, "sw.js.br"), "wb") as f:
            f.write(b"an older worker")
        older = os.stat(os.path.join(cls.dir.name, "sw.js")).st_mtime - 60
        os.utime(os.path.join(cls.dir.name, "sw.js.br"), (older, older))
        cls.files = files
        cls.server = subprocess.Popen([sys.executable, SERVE, cls.dir.name, "--port", "0"], stdout=subprocess.PIPE,
                                      env={**os.environ, "QUORVIN_SERVE_QUIET": "1"}, text=True)
        cls.port = int(re.search(r":(\d+)$", cls.server.stdout.readline().strip()).group(1))
        cls.http = http.client.HTTPConnection("127.0.0.1", cls.port, timeout=10)

    @classmethod
    def tearDownClass(cls):
        cls.http.close()
        cls.server.kill()
        cls.server.wait()
        cls.dir.cleanup()

    def get(self, path, **headers):
        self.http.putrequest("GET", path, skip_accept_encoding=True)
        for k, v in headers.items():
            self.http.putheader(k.replace("_", "-"), v)
        self.http.endheaders()
        r = self.http.getresponse()
        return r, r.read()

    def test_replies_carry_validators_and_revisits_get_304_plain_and_compressed(self):
        for encoding in ("gzip", "identity"):
            with self.subTest(encoding=encoding):
                r, body = self.get("/index.html", Accept_Encoding=encoding)
                self.assertEqual((r.status, r.version), (200, 11))
                self.assertEqual(r.getheader("Content-Encoding"), "gzip" if encoding == "gzip" else None)
                if encoding == "gzip":
                    self.assertLess(len(body), len(self.files["index.html"]))
                else:
                    self.assertEqual(body, self.files["index.html"])
                etag, modified = r.getheader("ETag"), r.getheader("Last-Modified")
                self.assertTrue(etag and modified)
                r, body = self.get("/index.html", Accept_Encoding=encoding, If_None_Match=etag)
                self.assertEqual((r.status, body, r.getheader("ETag")), (304, b"", etag))
                r, _ = self.get("/index.html", Accept_Encoding=encoding, If_Modified_Since=modified)
                self.assertEqual(r.status, 304)
        # The two encodings are different bytes: they never share a tag.
        plain, _ = self.get("/index.html", Accept_Encoding="identity")
        packed, _ = self.get("/index.html", Accept_Encoding="gzip")
        self.assertNotEqual(plain.getheader("ETag"), packed.getheader("ETag"))

    def test_a_brotli_copy_goes_where_it_is_accepted_and_never_a_stale_one(self):
        wasm = "/quorvin.0123456789ab.wasm"
        cases = [(wasm, "gzip, deflate, br", "br"), (wasm, "br;q=1.0, gzip;q=0.5", "br"), (wasm, "gzip", "gzip"),
                 (wasm, "identity", None), ("/sw.js", "gzip, br", "gzip")]
        tags = set()
        for path, accepted, sent in cases:
            with self.subTest(path=path, accepted=accepted):
                r, body = self.get(path, Accept_Encoding=accepted)
                self.assertEqual((r.status, r.getheader("Content-Encoding")), (200, sent))
                if sent == "br":
                    self.assertEqual(body, self.wasm_br)
                    r2, body = self.get(path, Accept_Encoding=accepted, If_None_Match=r.getheader("ETag"))
                    self.assertEqual(r2.status, 304)
                if path == wasm:
                    tags.add((sent, r.getheader("ETag")))
        self.assertEqual(len({tag for _, tag in tags}), len(tags), "each encoding has its own tag")
        r, _ = self.get(wasm + ".br")
        self.assertEqual(r.status, 404)

    def test_hashed_names_are_immutable_and_everything_else_revalidates(self):
        cases = [("/quorvin.0123456789ab.wasm", "public, max-age=31536000, immutable", "application/wasm"),
                 ("/", "no-cache", "text/html; charset=utf-8"),
                 ("/sw.js", "no-cache", "text/javascript; charset=utf-8"),
                 ("/icons/icon.png", "no-cache", "image/png")]
        for path, cache, kind in cases:
            with self.subTest(path=path):
                r, _ = self.get(path, Accept_Encoding="gzip")
                self.assertEqual((r.status, r.getheader("Cache-Control"), r.getheader("Content-Type")), (200, cache, kind))

    def test_folders_are_never_listed_and_malformed_paths_are_refused(self):
        cases = [("/empty/", 404), ("/empty", 404), ("/icons/", 200), ("/missing.js", 404),
                 ("/index.html%00", 400), ("/%2e%2e/etc/passwd", 400), ("/../serve.py", 400),
                 ("/a%5cb", 400), ("/%ff", 400)]
        for path, status in cases:
            with self.subTest(path=path):
                r, body = self.get(path)
                self.assertEqual(r.status, status)
                self.assertNotIn(b"Directory listing", body)
        r, body = self.get("/icons/")
        self.assertEqual(body, self.files["icons/index.html"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
