#!/usr/bin/env python3
"""Serves the browser build (build/web/site) for tools/web --serve: the right types for .wasm
and the rest, the gzip copies tools/web made when the browser takes them, and no caching
beyond a check for a newer file (the page's service worker keeps the files for offline play).
"""
import argparse
import http.server
import os
import socketserver
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    server_version = "farm-web"

    def log_message(self, format, *args):  # the page's own log says what matters
        pass

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.site, path.lstrip("/")))
        if os.path.commonpath([full, self.site]) != self.site or not os.path.isfile(full):
            return None
        return full

    def send_file(self, head):
        full = self.resolve()
        if full is None:
            self.send_error(404, "Not here")
            return
        kind = TYPES.get(os.path.splitext(full)[1], "application/octet-stream")
        body = full
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(full + ".gz"):
            body, encoding = full + ".gz", "gzip"
        size = os.path.getsize(body)
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if head:
            return
        with open(body, "rb") as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                self.wfile.write(chunk)

    def do_GET(self):
        self.send_file(head=False)

    def do_HEAD(self):
        self.send_file(head=True)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("--port needs a whole number from 0 to 65535")
    Handler.site = os.path.realpath(args.site)
    if not os.path.isfile(os.path.join(Handler.site, "index.html")):
        print(f"tools/web: no page in {args.site}: build it with tools/web", file=sys.stderr)
        return 1
    try:
        server = Server((args.host, args.port), Handler)
    except OSError as error:
        print(f"tools/web: cannot serve on {args.host}:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"Serving {args.site} on http://{shown}:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
