#!/usr/bin/python3
"""Serves the built page on the loopback address, as a host should.

  serve.py DIR PORT

A file with a content hash in its name (pulpblade.0123456789abcdef.wasm) is cached for a year and
never asked for again; the rest (index.html, sw.js, the manifest, the licences) must be asked for
every time. The .br or .gz copy beside a file is sent, with its Content-Encoding, to a browser that
takes it; Vary: Accept-Encoding keeps caches from mixing them up.
"""
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{16}\.[a-z0-9]+$")
TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8",
         ".txt": "text/plain; charset=utf-8", ".png": "image/png", ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def accepts(self, coding):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, q = part.strip().partition(";")
            if name.strip() == coding and q.strip() not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                return True
        return False

    def send_head(self):
        path = self.translate_path(self.path)  # resolves inside the served folder only
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        ext = os.path.splitext(path)[1]
        body, coding = path, None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if self.accepts(name) and os.path.isfile(path + suffix):
                body, coding = path + suffix, name
                break
        try:
            f = open(body, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, self.guess_type(path)))
        self.send_header("Content-Length", str(size))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(os.path.basename(path)):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        return f

    def log_message(self, *args):
        if os.environ.get("PB_WEB_SERVE_LOG"):
            super().log_message(*args)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    os.chdir(argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(argv[2])), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
