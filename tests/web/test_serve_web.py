"""tools/serve-web.py as a browser meets it: each file in the encoding the request accepts (the
brotli or gzip copy beside it, else the file itself; never a copy older than its file), a year's
keeping for names made from a file's content and revalidation for the rest, validators that
answer 304, and HEAD like GET without the body."""

import http.client
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SERVER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "serve-web.py"
KEEP_FOR_A_YEAR = "public, max-age=31536000, immutable"


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = pathlib.Path(cls.folder.name) / "site"
        root.mkdir()
        # A file beside the root, which must never be served.
        (root.parent / "outside.txt").write_text("not for the web")
        # Each copy has its own bytes, so that the body tells which was sent.
        cls.files = {
            "index.html": b"<!doctype html>page",
            "index.html.br": b"page in brotli",
            "index.html.gz": b"page in gzip",
            "game.0123456789abcdef.js": b"script" * 100,
            "game.0123456789abcdef.js.gz": b"script in gzip",
            "icon.fedcba9876543210.png": b"\x89PNG picture",
        }
        for name, content in cls.files.items():
            (root / name).write_bytes(content)
        # Pages edited after some of their copies were made, each file with its time. Brotli
        # gives a copy its file's time cut to the second: that copy is not older.
        edited = 1_700_000_000.75
        times = {
            "edited.html": edited,
            "edited.html.br": edited - 60,
            "edited.html.gz": int(edited),
            "rewritten.html": edited,
            "rewritten.html.br": edited - 1,
            "rewritten.html.gz": edited - 3600,
        }
        for name, when in times.items():
            cls.files[name] = name.encode()
            (root / name).write_bytes(cls.files[name])
            os.utime(root / name, (when, when))
        cls.server = subprocess.Popen(
            [sys.executable, str(SERVER), "--root", str(root), "--port", "0"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        first = cls.server.stdout.readline()
        cls.port = int(first.rstrip().rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.folder.cleanup()

    def request(self, path, method="GET", **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            connection.request(method, path, headers=headers)
            answer = connection.getresponse()
            return answer, answer.read()
        finally:
            connection.close()

    def test_each_request_gets_the_best_encoding_it_accepts(self):
        # (path, Accept-Encoding or None, encoding expected, file whose bytes are sent)
        cases = [
            ("/", "gzip, deflate, br", "br", "index.html.br"),
            ("/index.html", "br;q=1.0, gzip;q=0.8", "br", "index.html.br"),
            ("/index.html", "gzip", "gzip", "index.html.gz"),
            ("/index.html", "br;q=0, gzip", "gzip", "index.html.gz"),
            ("/index.html", "*", "br", "index.html.br"),
            ("/index.html", "*;q=0, identity", None, "index.html"),
            ("/index.html", "identity", None, "index.html"),
            ("/index.html", "", None, "index.html"),
            ("/index.html", None, None, "index.html"),
            # No brotli copy: gzip for a browser that takes both, else the file itself.
            ("/game.0123456789abcdef.js", "gzip, deflate, br", "gzip",
             "game.0123456789abcdef.js.gz"),
            ("/game.0123456789abcdef.js", "br", None, "game.0123456789abcdef.js"),
        ]
        for path, accepted, encoding, sent in cases:
            with self.subTest(path=path, accepted=accepted):
                headers = {} if accepted is None else {"Accept-Encoding": accepted}
                answer, body = self.request(path, **headers)
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader("Content-Encoding"), encoding)
                self.assertEqual(body, self.files[sent])
                self.assertEqual(answer.getheader("Content-Length"), str(len(body)))
                self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")
                expected_type = "text/html; charset=utf-8" if "html" in sent else "text/javascript"
                self.assertEqual(answer.getheader("Content-Type"), expected_type)

    def test_a_copy_older_than_its_file_is_never_sent(self):
        # (path, Accept-Encoding, encoding expected, file whose bytes are sent, Vary expected)
        cases = [
            ("/edited.html", "gzip, deflate, br", "gzip", "edited.html.gz", "Accept-Encoding"),
            ("/edited.html", "br", None, "edited.html", "Accept-Encoding"),
            ("/rewritten.html", "gzip, deflate, br", None, "rewritten.html", None),
        ]
        for path, accepted, encoding, sent, varies in cases:
            with self.subTest(path=path, accepted=accepted):
                answer, body = self.request(path, **{"Accept-Encoding": accepted})
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader("Content-Encoding"), encoding)
                self.assertEqual(body, self.files[sent])
                self.assertEqual(answer.getheader("Vary"), varies)

    def test_a_file_kept_in_no_other_encoding_is_sent_as_it_is_without_vary(self):
        answer, body = self.request("/icon.fedcba9876543210.png", **{"Accept-Encoding": "br"})
        self.assertEqual((answer.status, body), (200, self.files["icon.fedcba9876543210.png"]))
        self.assertIsNone(answer.getheader("Content-Encoding"))
        self.assertIsNone(answer.getheader("Vary"))
        self.assertEqual(answer.getheader("Content-Type"), "image/png")

    def test_names_made_from_content_are_kept_for_a_year_and_the_page_is_asked_after(self):
        cases = [("/", "no-cache"), ("/index.html", "no-cache"),
                 ("/game.0123456789abcdef.js", KEEP_FOR_A_YEAR),
                 ("/icon.fedcba9876543210.png", KEEP_FOR_A_YEAR)]
        for path, kept in cases:
            with self.subTest(path=path):
                answer, _ = self.request(path, **{"Accept-Encoding": "gzip"})
                self.assertEqual(answer.getheader("Cache-Control"), kept)

    def test_validators_answer_304_for_the_same_representation_only(self):
        brotli, _ = self.request("/", **{"Accept-Encoding": "br"})
        gzip, _ = self.request("/", **{"Accept-Encoding": "gzip"})
        plain, _ = self.request("/")
        tags = [answer.getheader("ETag") for answer in (brotli, gzip, plain)]
        self.assertEqual(len(set(tags)), 3, tags)
        # (request headers, status expected)
        cases = [
            ({"Accept-Encoding": "br", "If-None-Match": tags[0]}, 304),
            ({"Accept-Encoding": "br", "If-None-Match": f'"other", W/{tags[0]}'}, 304),
            ({"Accept-Encoding": "br", "If-None-Match": "*"}, 304),
            ({"Accept-Encoding": "gzip", "If-None-Match": tags[0]}, 200),
            ({"Accept-Encoding": "br", "If-None-Match": '"other"'}, 200),
            ({"Accept-Encoding": "br",
              "If-Modified-Since": brotli.getheader("Last-Modified")}, 304),
            ({"Accept-Encoding": "br", "If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"},
             200),
            ({"Accept-Encoding": "br", "If-Modified-Since": "not a date"}, 200),
        ]
        for headers, status in cases:
            with self.subTest(**headers):
                answer, body = self.request("/", **headers)
                self.assertEqual(answer.status, status)
                if status == 304:
                    self.assertEqual(body, b"")
                    self.assertEqual(answer.getheader("ETag"), tags[0])
                    self.assertEqual(answer.getheader("Cache-Control"), "no-cache")
                    self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")

    def test_head_gives_the_headers_of_get_without_the_body(self):
        for accepted in ("br", "gzip", "identity"):
            with self.subTest(accepted=accepted):
                got, got_body = self.request("/", **{"Accept-Encoding": accepted})
                head, head_body = self.request("/", "HEAD", **{"Accept-Encoding": accepted})
                self.assertEqual(head.status, 200)
                self.assertEqual(head_body, b"")
                for name in ("Content-Encoding", "Content-Length", "Content-Type", "ETag",
                             "Vary", "Cache-Control"):
                    self.assertEqual(head.getheader(name), got.getheader(name), name)
                self.assertEqual(int(head.getheader("Content-Length")), len(got_body))

    def test_missing_files_and_paths_outside_the_root_are_not_found(self):
        for path in ("/missing.js", "/../outside.txt", "/%2e%2e/outside.txt"):
            with self.subTest(path=path):
                answer, _ = self.request(path, **{"Accept-Encoding": "br"})
                self.assertEqual(answer.status, 404)


if __name__ == "__main__":
    unittest.main()
