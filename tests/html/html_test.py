#!/usr/bin/python3
"""The HTML-aware mode checked with a real HTML5 parser (html5lib).

    html_test.py SULVARO SOURCE_DIR

Each page of tests/html/pages (Unicode sources, turned into ISCII pages
with uconv; legacy.html keeps the ATR codes uconv writes) is converted with
`sulvaro --html` in two-font and in same-font mode.  The HTML5 parse of the
output must equal the parse of the ISCII page as ICU decodes it, apart from
FONT elements that only wrap converted text (two-font: text alone inside
each; same-font: one, around the body's content) and one hidden field per
form.  Text is compared in NFC.  A page with a line of several megabytes
is converted too, and the program's memory must stay small.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
from xml.etree import ElementTree

import html5lib

FACE = "Noto Sans Devanagari"


def to_iscii(unicode_bytes, keep_atr):
    iscii = subprocess.run(["uconv", "-f", "utf-8", "-t", "ISCII,version=0"],
                           input=unicode_bytes, capture_output=True, check=True).stdout
    return iscii if keep_atr else re.sub(rb"\xef[\x40-\x4b]", b"", iscii)


def icu_reading(iscii):
    return subprocess.run(["uconv", "-f", "ISCII,version=0", "-t", "utf-8"],
                          input=iscii, capture_output=True, check=True).stdout.decode()


def nfc(text):
    return unicodedata.normalize("NFC", text)


def normalise(node, fonts):
    """The children of `node` as comparable items, FONT elements unwrapped
    (and collected in `fonts`), hidden font fields left out."""
    items = []

    def add_text(text):
        if items and isinstance(items[-1], str):
            items[-1] += text
        else:
            items.append(text)

    if node.text:
        add_text(node.text)
    for child in node:
        if child.tag == "font":
            fonts.append((node, child))
            for item in normalise(child, fonts):
                add_text(item) if isinstance(item, str) else items.append(item)
        elif (child.tag == "input" and child.get("type", "").lower() == "hidden"
              and child.get("name") == "font"):
            assert child.get("value") == FACE, child.attrib
        elif child.tag is ElementTree.Comment:
            items.append(("#comment", nfc(child.text or "")))
        else:
            attributes = tuple(sorted((k, nfc(v)) for k, v in child.attrib.items()))
            items.append((child.tag, attributes, tuple(normalise(child, fonts))))
        if child.tail:
            add_text(child.tail)
    return [nfc(item) if isinstance(item, str) else item for item in items]


def parse(text):
    return html5lib.parse(text, treebuilder="etree", namespaceHTMLElements=False)


def check_page(sulvaro, fontspec, same_font, name, iscii):
    output = subprocess.run([sulvaro, "--html", fontspec], input=iscii,
                            capture_output=True, check=True).stdout.decode()
    fonts = []
    got = normalise(parse(output), fonts)
    expected_fonts = []
    expected = normalise(parse(icu_reading(iscii)), expected_fonts)
    where = f"{name}, {'same-font' if same_font else 'two-font'}"
    assert not expected_fonts, where
    if got != expected:
        for a, b in zip(repr(got).split("), ("), repr(expected).split("), (")):
            if a != b:
                raise AssertionError(f"{where}: the parse differs\n  got      {a}\n"
                                     f"  expected {b}")
        raise AssertionError(f"{where}: the parse differs")
    for parent, font in fonts:
        assert font.get("face") == FACE, where
        if same_font:
            assert parent.tag == "body", f"{where}: FONT inside {parent.tag}"
        else:
            assert len(font) == 0 and (font.text or "").strip(), \
                f"{where}: FONT holds more than text"
    if same_font:
        assert len(fonts) == 1, f"{where}: {len(fonts)} FONT elements"
    else:
        assert fonts, f"{where}: no FONT element"
    forms = output.lower().count("<form")
    assert output.count('NAME="font"') == forms, f"{where}: hidden fields"
    print(f"ok  {where}: {len(fonts)} FONT elements, {forms} forms")


def check_long_line(sulvaro, fontspec, folder):
    sentence = "भारत में मानसून आ गया है, और किसानों में खुशी है। ".encode()
    line = b"<html><body><p>" + sentence * (24_000_000 // len(sentence)) + b"</p></body></html>"
    iscii = to_iscii(line, keep_atr=False)
    page = os.path.join(folder, "long.html")
    with open(page, "wb") as f:
        f.write(iscii)
    run = subprocess.run(["/usr/bin/time", "-f", "%M", sulvaro, "--html", fontspec],
                         stdin=open(page, "rb"), capture_output=True, check=True)
    kilobytes = int(run.stderr.decode().split()[-1])
    output = run.stdout.decode().replace(f'<FONT FACE="{FACE}">', "").replace("</FONT>", "")
    assert nfc(output) == nfc(icu_reading(iscii)), "the long line differs"
    assert kilobytes < 24_000, f"{kilobytes} KB for a line of {len(iscii)} bytes"
    print(f"ok  a line of {len(iscii) // 1_000_000} MB: converted whole in {kilobytes} KB")


def main():
    sulvaro, source = sys.argv[1], sys.argv[2]
    table = os.path.join(source, "tables", "devanagari.table")
    with tempfile.TemporaryDirectory() as folder:
        specs = []
        for roman in (FACE, "Latin"):
            spec = os.path.join(folder, f"{roman}.fontspec")
            with open(spec, "w") as f:
                f.write(f"{FACE}\n{roman}\n{table}\n\npunctuation = , . ; ! ?\n")
            specs.append((spec, roman == FACE))
        for path in sorted(glob.glob(os.path.join(source, "tests/html/pages/*.html"))):
            name = os.path.basename(path)
            iscii = to_iscii(open(path, "rb").read(), keep_atr=name == "legacy.html")
            for spec, same_font in specs:
                check_page(sulvaro, spec, same_font, name, iscii)
        check_long_line(sulvaro, specs[1][0], folder)


if __name__ == "__main__":
    main()
