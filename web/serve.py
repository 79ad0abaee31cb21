#!/usr/bin/python3
"""serve.py FOLDER [PORT]: serves the page's folder at http://127.0.0.1:PORT/ (8000).

A plain static server, as any web server the folder is put on would be, that also sends the
compressed copy beside a file (FILE.br, FILE.gz) to a browser that says it takes it. Port 0
takes a free port; the address is printed once the server listens. Only the folder's own
files are served, none of its hidden ones.
"""
import http.server
import os
import socketserver
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".bmp": "image/bmp",
    ".wav": "audio/wav",
    ".ttf": "font/ttf",
    ".mo": "application/octet-stream",
    ".dat": "application/octet-stream",
}


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."

    def log_message(self, *args):
        pass  # quiet: a test's output is its own

    def do_HEAD(self):
        self.send(head_only=True)

    def do_GET(self):
        self.send(head_only=False)

    def send(self, head_only):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p]
        if any(p.startswith(".") for p in parts):
            self.send_error(404)
            return
        file = os.path.join(self.folder, *parts)
        if not os.path.isfile(file):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(file + suffix):
                encoding, file = name, file + suffix
                break
        with open(file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(parts[-1])[1],
                                                   "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head_only:
            self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    Handler.folder = folder
    with Server(("127.0.0.1", port), Handler) as server:
        print("Q.B. is served at http://127.0.0.1:%d/" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
