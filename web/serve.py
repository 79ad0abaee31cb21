#!/usr/bin/python3
"""serve.py FOLDER [PORT]: serves the page's folder at http://127.0.0.1:PORT/ (8000).

A plain static server, as any web server the folder is put on would be, that also sends the
compressed copy beside a file (FILE.br, FILE.gz) to a browser that says it takes it. PORT may
be a range, FIRST-LAST: the first of them that is free is taken (the tests run beside other
servers). The address is printed once the server listens. Only the folder's own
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
    # Not SO_REUSEADDR: a port another server listens on must be refused, not shared.
    allow_reuse_address = False


def listen(ports):
    first, _, last = ports.partition("-")
    first = int(first)
    last = int(last) if last else first
    for port in range(first, last + 1):
        try:
            return Server(("127.0.0.1", port), Handler)
        except OSError as e:
            if port == last:
                sys.exit("serve.py: cannot listen on 127.0.0.1:%s: %s" % (ports, e.strerror))
    sys.exit("serve.py: no port in %s" % ports)


def main():
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        sys.exit("serve.py: no page in %s: make web builds it" % (sys.argv[1:2] or ["?"])[0])
    Handler.folder = sys.argv[1]
    with listen(sys.argv[2] if len(sys.argv) > 2 else "8000") as server:
        print("Q.B. is served at http://127.0.0.1:%d/" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
