#!/usr/bin/env python3
"""Serves the web edition (build-web/ unless --root says otherwise) on 127.0.0.1, cross-origin
isolated as its threads need. Port 0 picks a free port; the first line of output names the
address either way. Files only: no folder listings, nothing outside the root."""
import argparse
import http.server
import pathlib
import sys
import urllib.parse

ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}

MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".ico": "image/x-icon",
}


def make_handler(root):
    class SiteHandler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.answer(with_body=True)

        def do_HEAD(self):
            self.answer(with_body=False)

        def resolve(self):
            """The file the request names under the root, or None."""
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            if path.endswith("/"):
                path += "index.html"
            candidate = (root / path.lstrip("/")).resolve()
            if candidate != root and root not in candidate.parents:
                return None
            return candidate if candidate.is_file() else None

        def answer(self, with_body):
            file = self.resolve()
            if file is None:
                self.send_error(404, "Not found")
                return
            body = file.read_bytes()
            self.send_response(200)
            self.send_header(
                "Content-Type", MIME_TYPES.get(file.suffix, "application/octet-stream")
            )
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if with_body:
                self.wfile.write(body)

        def end_headers(self):
            # Every answer, errors too, carries the isolation headers.
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
            super().end_headers()

        def log_message(self, format, *args):
            sys.stderr.write("%s\n" % (format % args))

    return SiteHandler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    default_root = pathlib.Path(__file__).resolve().parent.parent / "build-web"
    parser.add_argument("--root", default=str(default_root), help="folder to serve")
    parser.add_argument("--port", type=int, default=8000, help="port (0: any free one)")
    arguments = parser.parse_args()
    root = pathlib.Path(arguments.root).resolve()
    if not root.is_dir():
        sys.exit(f"serve-web: no folder {root} (run make web first)")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), make_handler(root))
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
