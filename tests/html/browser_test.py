#!/usr/bin/python3
"""The sample pages, converted with `--html --charset utf-8`, read right in
a real browser.

    browser_test.py SULVARO SOURCE_DIR [SCREENSHOT_FOLDER]

Each ISCII sample page of examples/ is converted with the bundled Unicode
table, served from a local HTTP server on 127.0.0.1 whose Content-Type
names no charset (so the page's own declaration decides), and loaded by
headless Chromium; the text of the DOM it builds (--dump-dom) must equal
the text of the page's Unicode source.  A legacy page whose scripts write
scripts (tests/html/pages/script-writing.html) must still run them.  The
legacy fixtures of text, attribute values and comments
(tests/html/legacy/), converted with their table of '<', '&' and quote
glyphs, must give the browser the tree html5lib finds (trees.legacy_shape()).
The
converted Devanagari page is
also drawn twice, with the fonts installed and with none that has its
letters: the two pictures must differ, so that the reader sees letters,
not the boxes of missing glyphs (fonts-noto-core has them; scripts/bootstrap
--tests installs it).  With a folder, screenshots of the Devanagari page
before and after conversion are written there.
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
import zlib

import trees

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


def chromium(folder, *args, env=None):
    return subprocess.run(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={folder}/profile", *args],
                          capture_output=True, timeout=120, check=True, env=env).stdout


def png_pixels(path):
    """The rows of an 8-bit RGB or RGBA PNG without interlacing, unfiltered."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, color, interlace = header[8], header[9], header[12]
    assert depth == 8 and color in (2, 6) and interlace == 0, (depth, color, interlace)
    step = 3 if color == 2 else 4
    raw, stride, rows, previous = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up, corner = previous[x], previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return rows


def letters_are_drawn(folder, url):
    """Draws `url` with the fonts installed and with a font set that has
    no Indic letters; says how many pixels differ."""
    with_fonts = os.path.join(folder, "with-fonts.png")
    without = os.path.join(folder, "without-fonts.png")
    chromium(folder, "--window-size=600,300", f"--screenshot={with_fonts}", url)
    config = os.path.join(folder, "no-indic-fonts.conf")
    with open(config, "w") as f:
        f.write("<?xml version=\"1.0\"?><fontconfig>"
                "<dir>/usr/share/fonts/truetype/dejavu</dir>"
                f"<cachedir>{folder}/fontconfig</cachedir></fontconfig>")
    env = dict(os.environ, FONTCONFIG_FILE=config)
    chromium(os.path.join(folder, "bare"), "--window-size=600,300", f"--screenshot={without}", url,
             env=env)
    a, b = png_pixels(with_fonts), png_pixels(without)
    return sum(x != y for row_a, row_b in zip(a, b) for x, y in zip(row_a, row_b))


def check_legacy_pages(sulvaro, source, folder, served, base):
    """Glyph codes of '<', '&' and quotes stay text to the browser."""
    legacy = os.path.join(source, "tests", "html", "legacy")
    spec = os.path.join(folder, "legacy.fontspec")
    with open(spec, "w") as f:
        f.write(f"{trees.FACE}\nLatin\n{legacy}/legacy.table\n\npunctuation = , . ; ! ? < &\n")
    for name in ("text.html", "attributes.html", "comments.html"):
        page = open(os.path.join(legacy, name), "rb").read()
        converted = subprocess.run([sulvaro, "--html", spec], input=page, capture_output=True,
                                   check=True).stdout
        with open(os.path.join(served, "legacy-" + name), "wb") as f:
            f.write(converted)
        # (--dump-dom ends its serialization with a line end of its own.)
        dom = chromium(folder, "--dump-dom", f"{base}/legacy-{name}").removesuffix(b"\n")
        # (It serializes the HTML element: comments in front of it are not
        # in the dump.)
        def element(items):
            return [item for item in items if item[0] != "#comment"]
        difference = trees.difference(element(trees.legacy_shape(None, None, dom)),
                                      element(trees.legacy_shape(sulvaro, spec, page)))
        assert difference is None, f"legacy {name}: the browser's tree differs\n  {difference}"
        print(f"ok  legacy {name}: the browser's tree keeps its shape, with the glyphs as text")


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
            # A legacy page whose scripts write scripts (inside "<!--"): the
            # converted page's scripts still run, and write their text.
            source_page = os.path.join(source, "tests", "html", "pages", "script-writing.html")
            iscii = subprocess.run(["uconv", "-f", "utf-8", "-t", "ISCII,version=0"],
                                   stdin=open(source_page, "rb"), capture_output=True,
                                   check=True).stdout
            converted = subprocess.run(
                [sulvaro, "--html", "--charset", "utf-8",
                 os.path.join(source, "tables", "devanagari.fontspec")],
                input=iscii, capture_output=True, check=True).stdout
            with open(os.path.join(served, "script-writing.html"), "wb") as f:
                f.write(converted)
            dom = chromium(folder, "--dump-dom", f"{base}/script-writing.html").decode()
            assert "<p>&lt;भारत&gt;</p>" in dom, f"the scripts did not run:\n{dom}"
            print("ok  script-writing.html: the page's scripts ran and wrote their text")
            check_legacy_pages(sulvaro, source, folder, served, base)
            fonts = subprocess.run(["fc-list", ":lang=hi"], capture_output=True).stdout
            assert fonts, "no font with Devanagari letters: install fonts-noto-core"
            differing = letters_are_drawn(folder, f"{base}/devanagari.html")
            assert differing > 2000, f"the page looks the same without its fonts ({differing})"
            print(f"ok  devanagari.html: drawn with the fonts, {differing} bytes of the picture "
                  "differ from the boxes drawn without them")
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
