#!/usr/bin/python3
"""The sample pages, converted with `--html --charset utf-8`, read right in
a real browser.

    browser_test.py SULVARO SOURCE_DIR [SCREENSHOT_FOLDER]

Each ISCII sample page of examples/ is converted with the bundled Unicode
table, served from a local HTTP server on 127.0.0.1 whose Content-Type
names no charset (so the page's own declaration decides), and loaded by
headless Chromium; the text of the DOM it builds (--dump-dom) must equal
the text of the page's Unicode source.  With a folder, screenshots of the
Devanagari page before and after conversion are written there.
"""
import glob
import html5lib
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import unicodedata

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--hide-scrollbars"]


class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the folder with a Content-Type that names no charset."""

    def guess_type(self, path):
        return "text/html"

    def log_message(self, *args):
        pass


def text_of(html):
    """The title and the body's text, whitespace folded, in NFC."""
    document = html5lib.parse(html, treebuilder="etree", namespaceHTMLElements=False)
    title = document.find(".//title")
    body = document.find("body")
    text = (title.text if title is not None else "") + " " + "".join(body.itertext())
    return unicodedata.normalize("NFC", " ".join(text.split()))


def chromium(folder, *args):
    return subprocess.run(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={folder}/profile", *args],
                          capture_output=True, timeout=120, check=True).stdout


def main():
    sulvaro, source = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory() as folder:
        served = os.path.join(folder, "site")
        os.mkdir(served)
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a: Handler(*a, directory=served))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{server.server_address[1]}"
        try:
            for page in sorted(glob.glob(os.path.join(source, "examples", "*.html"))):
                name = os.path.basename(page)
                fontspec = os.path.join(source, "tables", name.replace(".html", ".fontspec"))
                converted = subprocess.run(
                    [sulvaro, "--html", "--charset", "utf-8", fontspec],
                    stdin=open(page, "rb"), capture_output=True, check=True).stdout
                with open(os.path.join(served, name), "wb") as f:
                    f.write(converted)
                dom = chromium(folder, "--dump-dom", f"{base}/{name}").decode()
                expected = text_of(open(os.path.join(source, "examples", "source", name),
                                        encoding="utf-8").read())
                got = text_of(dom)
                assert got == expected, f"{name}: the browser reads\n  {got}\nnot\n  {expected}"
                print(f"ok  {name}: the browser reads {len(got)} characters of text right")
            if shots:
                os.makedirs(shots, exist_ok=True)
                legacy = os.path.join(served, "legacy.html")
                with open(legacy, "wb") as f:
                    f.write(open(os.path.join(source, "examples", "devanagari.html"), "rb").read())
                for name, shot in (("legacy.html", "page-iscii.png"),
                                   ("devanagari.html", "page-converted.png")):
                    chromium(folder, "--window-size=900,560",
                             f"--screenshot={os.path.join(shots, shot)}", f"{base}/{name}")
                print(f"screenshots in {shots}")
        finally:
            server.shutdown()


if __name__ == "__main__":
    main()
