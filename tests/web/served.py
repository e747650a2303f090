"""Serves a folder on 127.0.0.1 at a free port for the browser tests and the bench, and
counts the bytes each file sent."""

import functools
import http.server
import os
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html",
         ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png"}


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # Every load is a real download: the bench counts bytes and a reload must fetch the
        # page anew, as a first visit does.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def copyfile(self, source, outputfile):
        before = source.tell()
        super().copyfile(source, outputfile)
        name = os.path.basename(self.path.split("?", 1)[0])
        with self.server.lock:
            self.server.sent[name] = self.server.sent.get(name, 0) + source.tell() - before

    def log_message(self, *args):
        pass


class Site:
    def __init__(self, folder):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                      functools.partial(_Handler, directory=folder))
        self.server.daemon_threads = True
        self.server.sent = {}
        self.server.lock = threading.Lock()
        self.port = self.server.server_address[1]
        self.origin = "http://127.0.0.1:%d" % self.port
        self._thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path):
        return self.origin + "/" + path.lstrip("/")

    @property
    def sent(self):
        with self.server.lock:
            return dict(self.server.sent)

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
