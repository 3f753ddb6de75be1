#!/usr/bin/env python3
"""Serves the web edition (build-web/ unless --root says otherwise) on 127.0.0.1 as the README
advises a server that can be told: a file named after its content is kept for a year, every
other one is asked after with its validators, and a file's .br or .gz beside it is sent to a
browser that takes that encoding, unless the copy is older than the file. Port 0 picks a free
port; the first line of output names the address either way. Files only: no folder listings,
nothing outside the root."""
import argparse
import email.utils
import http.server
import pathlib
import re
import sys
import urllib.parse

MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".ico": "image/x-icon",
}

# tools/build-web.sh names a file NAME.HASH.EXT, HASH the first 16 hex digits of its content's
# SHA-256: such a file never changes. The page and the service worker keep their names and are
# asked after on each visit.
HASHED_NAME = re.compile(r"\.[0-9a-f]{16}\.[^.]+$")
KEEP_FOR_A_YEAR = "public, max-age=31536000, immutable"
ASK_EACH_TIME = "no-cache"

# The encodings kept beside a file, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows, as a test of a coding's name."""
    weights = {}
    for item in header.split(","):
        name, *parameters = (part.strip() for part in item.split(";"))
        weight = 1.0
        for parameter in parameters:
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        if name:
            weights[name.lower()] = weight
    return lambda coding: weights.get(coding, weights.get("*", 0.0)) > 0


def older(copy, file):
    """Whether an encoded copy predates its file, which was then changed after the copy was made
    (a page edited by hand): such a copy is stale. Whole seconds, since brotli gives its copy the
    file's time only to the second."""
    return int(copy.stat().st_mtime) < int(file.stat().st_mtime)


def entity_tag(path, coding):
    """A strong validator of one representation: its file's size and time, and its encoding."""
    status = path.stat()
    return f'"{status.st_size:x}-{status.st_mtime_ns:x}-{coding or "identity"}"'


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

        def representation(self, file):
            """The encoding to send and its file: the best copy beside the file, no older than
            it, that the request accepts, else the file itself; and whether any such copy is
            kept."""
            copies = [(coding, file.with_name(file.name + suffix)) for coding, suffix in ENCODINGS]
            kept = [(coding, copy) for coding, copy in copies
                    if copy.is_file() and not older(copy, file)]
            accepts = accepted_encodings(self.headers.get("Accept-Encoding", ""))
            for coding, path in kept:
                if accepts(coding):
                    return coding, path, bool(kept)
            return None, file, bool(kept)

        def unchanged(self, tag, path):
            """Whether the request's validators still match the representation."""
            asked = self.headers.get("If-None-Match")
            if asked is not None:
                tags = [item.strip().removeprefix("W/") for item in asked.split(",")]
                return "*" in tags or tag in tags
            since = self.headers.get("If-Modified-Since")
            if since is None:
                return False
            try:
                when = email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
            return int(path.stat().st_mtime) <= when

        def answer(self, with_body):
            file = self.resolve()
            if file is None:
                self.send_error(404, "Not found")
                return
            coding, path, varies = self.representation(file)
            tag = entity_tag(path, coding)
            unchanged = self.unchanged(tag, path)
            self.send_response(304 if unchanged else 200)
            self.send_header(
                "Cache-Control", KEEP_FOR_A_YEAR if HASHED_NAME.search(file.name) else ASK_EACH_TIME
            )
            self.send_header("ETag", tag)
            self.send_header(
                "Last-Modified", email.utils.formatdate(path.stat().st_mtime, usegmt=True)
            )
            if varies:
                self.send_header("Vary", "Accept-Encoding")
            if unchanged:
                self.end_headers()
                return
            body = path.read_bytes()
            self.send_header(
                "Content-Type", MIME_TYPES.get(file.suffix, "application/octet-stream")
            )
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if with_body:
                self.wfile.write(body)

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
