#!/usr/bin/python3
"""Pages in several scripts, checked against ICU's ISCII converter.

    scripts_test.py SULVARO SOURCE_DIR

Each page of tests/scripts/pages is Unicode text in several scripts; ICU's
uconv turns it into an ISCII page in the page's own script, with the ATR
codes that switch to the others (mid-line and at line starts), and so must
`--to-iscii --script NAME`; `--to-iscii --html` must write a page that
`--unicode --html` and uconv read back to the page's tree.  Then:

  - `--unicode --text --script NAME` must write what `uconv -f
    ISCII,version=N` writes, byte for byte;
  - `--unicode --html` (the page's script from its charset declaration,
    in each of its forms, or --script over it) must give the HTML5 tree
    ICU's reading gives, apart from FONT elements, with every Indic letter
    inside a FONT element of its own script's face, and declare UTF-8;
  - two user font specification files (--fontspec) convert a page in two
    scripts as the built-in tables do;
  - a script without a table is converted with the page's table and
    reported once per page;
  - a batch run (-o) finds each page's script on its own.
"""
import os
import subprocess
import sys
import tempfile
import unicodedata
from xml.etree import ElementTree

import html5lib

SCRIPTS = ["devanagari", "bengali", "gurmukhi", "gujarati", "oriya", "tamil", "telugu",
           "kannada", "malayalam"]
FACES = {name: "Noto Sans " + name.capitalize() for name in SCRIPTS}

# page: (the script its text is in, extra arguments for --html)
PAGES = {
    "hindi-with-bengali.html": ("devanagari", []),
    "tamil-http-equiv.html": ("tamil", []),
    "gurmukhi-lower-case.html": ("gurmukhi", []),
    "no-declaration.html": ("devanagari", []),
    "declared-devanagari-in-kannada.html": ("kannada", ["--script", "kannada"]),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(args, data):
    return subprocess.run(args, input=data, capture_output=True)


def to_iscii(unicode_bytes, script):
    version = SCRIPTS.index(script)
    return run(["uconv", "-f", "utf-8", "-t", f"ISCII,version={version}"],
               unicode_bytes).stdout


def icu_reading(iscii, script):
    version = SCRIPTS.index(script)
    result = run(["uconv", "-f", f"ISCII,version={version}", "-t", "utf-8"], iscii)
    assert result.returncode == 0, result.stderr
    return result.stdout


def script_of(char):
    code = ord(char)
    if 0x900 <= code < 0xD80 and code not in (0x964, 0x965):
        return SCRIPTS[(code - 0x900) // 0x80]
    return None


def body_items(html, fonts=None):
    """The body of `html` as comparable items: FONT elements unwrapped (each
    checked to hold only letters of its face's script), text in NFC."""
    tree = html5lib.parse(html, treebuilder="etree", namespaceHTMLElements=False)

    def items(node, face):
        out = []

        def text(t, checked=False):
            if not t:
                return
            for char in t if not checked else "":
                script = script_of(char)
                if script is not None and fonts is not None:
                    check(face == FACES[script],
                          f"{char!r} ({script}) inside FONT {face!r}")
            if out and isinstance(out[-1], str):
                out[-1] += t
            else:
                out.append(t)

        text(node.text)
        for child in node:
            if child.tag == "font":
                if fonts is not None:
                    fonts.append(child.get("face"))
                for item in items(child, child.get("face")):
                    text(item, True) if isinstance(item, str) else out.append(item)
            elif child.tag == "input" and child.get("type", "").lower() == "hidden":
                pass
            else:
                attributes = tuple(sorted((k, unicodedata.normalize("NFC", v))
                                          for k, v in child.attrib.items()))
                out.append((child.tag, attributes, tuple(items(child, face))))
            text(child.tail)
        return [unicodedata.normalize("NFC", i) if isinstance(i, str) else i for i in out]

    return items(tree.find("body"), None)


def check_the_way_back(sulvaro, name, unicode_page, iscii, script):
    """--to-iscii writes the page as uconv does, as text; as a page, it
    keeps the page's tree and declares the script's ISCII charset, which
    --unicode --html, and uconv, read back."""
    text = run([sulvaro, "--to-iscii", "--script", script], unicode_page)
    check(text.returncode == 0 and text.stderr == b"", f"{name}: --to-iscii ran cleanly")
    check(text.stdout == iscii, f"{name}: --to-iscii writes what uconv writes")
    page = run([sulvaro, "--to-iscii", "--html", "--script", script], unicode_page)
    check(page.returncode == 0 and page.stderr == b"",
          f"{name}: --to-iscii --html ran cleanly {page.stderr!r}")
    charset = {"devanagari": "x-iscii-de", "kannada": "x-iscii-ka", "tamil": "x-iscii-ta",
               "gurmukhi": "x-iscii-pa", "bengali": "x-iscii-be"}[script]
    check(charset.encode() in page.stdout.lower(), f"{name}: declares {charset}")
    back = run([sulvaro, "--unicode", "--html"], page.stdout)
    check(body_items(back.stdout.decode()) == body_items(unicode_page.decode()),
          f"{name}: --to-iscii --html, then --unicode --html, keeps the page's tree")
    read = icu_reading(page.stdout, script).decode()
    check(body_items(read) == body_items(unicode_page.decode()),
          f"{name}: uconv reads the page --to-iscii --html wrote")


def main():
    sulvaro, root = sys.argv[1], sys.argv[2]
    pages = os.path.join(root, "tests", "scripts", "pages")
    tables = os.path.join(root, "tables")
    isciis = {}
    for name, (script, args) in PAGES.items():
        with open(os.path.join(pages, name), "rb") as f:
            unicode_page = f.read()
        iscii = to_iscii(unicode_page, script)
        check_the_way_back(sulvaro, name, unicode_page, iscii, script)
        check(b"\xef" in iscii, f"{name}: the ISCII page switches scripts")
        isciis[name] = iscii
        theirs = icu_reading(iscii, script)

        text = run([sulvaro, "--unicode", "--text", "--script", script], iscii)
        check(text.returncode == 0 and text.stderr == b"", f"{name}: --text ran cleanly")
        check(text.stdout == theirs, f"{name}: --text writes what ICU writes")

        html = run([sulvaro, "--unicode", "--html"] + args, iscii)
        check(html.returncode == 0 and html.stderr == b"", f"{name}: --html ran cleanly")
        out = html.stdout.decode()
        fonts = []
        check(body_items(out, fonts) == body_items(theirs.decode()),
              f"{name}: --html keeps ICU's tree, but for FONT elements")
        check(FACES[script] in fonts or out.count("<FONT") > 0, f"{name}: FONT elements")
        check('charset="utf-8"' in out.lower() or 'charset=utf-8' in out.lower(),
              f"{name}: declares UTF-8")

    # Two user font specification files: the page's, and Bengali's.
    page = isciis["hindi-with-bengali.html"]
    theirs = icu_reading(page, "devanagari").decode()
    two = run([sulvaro, "--html", "--fontspec", f"bengali={tables}/bengali.fontspec",
               f"{tables}/devanagari.fontspec"], page)
    check(two.returncode == 0 and two.stderr == b"", "two font specification files: clean")
    check(body_items(two.stdout.decode(), []) == body_items(theirs),
          "two font specification files: ICU's tree")

    # No table for Bengali: the page's table converts it, and it is said.
    one = run([sulvaro, "--html", "--script", "x-iscii-de", f"{tables}/devanagari.fontspec"],
              page)
    check(one.returncode == 0, "missing table: status 0")
    check(one.stderr == b"sulvaro: standard input: no table for Bengali; "
                        b"its text was converted as Devanagari\n",
          f"missing table: reported once: {one.stderr!r}")

    # A batch: each page finds its own script.
    with tempfile.TemporaryDirectory() as folder:
        inputs = os.path.join(folder, "in")
        os.mkdir(inputs)
        for name, iscii in isciis.items():
            if not PAGES[name][1]:
                with open(os.path.join(inputs, name), "wb") as f:
                    f.write(iscii)
        batch = run([sulvaro, "--unicode", "--html", "-j", "2", "-o",
                     os.path.join(folder, "out"), inputs], b"")
        check(batch.returncode == 0, f"batch: status 0 {batch.stderr!r}")
        for name in os.listdir(inputs):
            alone = run([sulvaro, "--unicode", "--html"], isciis[name]).stdout
            with open(os.path.join(folder, "out", name), "rb") as f:
                check(f.read() == alone, f"batch: {name} as converted alone")

    print(f"{len(PAGES)} pages, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
