#!/usr/bin/env python3
"""Serves the built page (build-web/) over HTTP: only the page's own files, with the
types browsers want for WebAssembly, and no caching so a new build is seen at once."""
import argparse
import functools
import http.server
import ipaddress
import sys

SERVED = {"index.html", "quillmere-page.js", "quillmere.js", "quillmere.wasm", "quillmere.data"}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}

    def send_head(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path == "/" else path.lstrip("/")
        if name not in SERVED:
            self.send_error(404)
            return None
        self.path = "/" + name
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", default="127.0.0.1:8080")
    parser.add_argument("--root", default="build-web")
    args = parser.parse_args()
    host, _, port = args.listen.rpartition(":")
    host = host.strip("[]")
    try:
        ipaddress.ip_address(host if host != "localhost" else "127.0.0.1")
        port = int(port)
    except ValueError:
        sys.exit("serve.py: --listen wants ADDRESS:PORT")
    server_class = http.server.ThreadingHTTPServer
    if ":" in host:
        import socket
        server_class.address_family = socket.AF_INET6
    handler = functools.partial(PageHandler, directory=args.root)
    with server_class((host, port), handler) as server:
        print(f"Serving the game on http://{args.listen}/ (Ctrl-C stops)", file=sys.stderr, flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
