#!/usr/bin/python3
"""Pages converted with `--html` and a legacy table, whose glyph codes are
'<', '&', quotes, '-', ']', '>', letters and a blank: the tree a parser
builds keeps its shape, and its texts and values are the glyphs.

    legacy_test.py SULVARO SOURCE_DIR

Each page of tests/html/legacy/ shows one way glyph codes could change a
page's tree (text, attribute values, comments, scripts, bogus markup,
CDATA sections, "</" and "<" before ISCII, the punctuation line, TITLE and
TEXTAREA, a frameset page).  Each is converted with
tests/html/legacy/legacy.table in two-font and same-font mode, with and
without --charset, and compared with the tree of the page as
trees.legacy_shape() says; pages where runs must go out as they came say
so in a warning.  stray-ext.html must read alike with one table and
following the page's scripts.
"""
import glob
import os
import subprocess
import sys
import tempfile

import trees

# Pages where ISCII in markup goes out unconverted, with a warning.
KEPT = {"bogus.html", "cdata.html", "comments.html", "end-tag.html",
        "script.html"}
WARNING = b"went out unconverted"


def convert(sulvaro, options, spec, page):
    run = subprocess.run([sulvaro, "--html", *options, spec], input=page, capture_output=True)
    assert run.returncode == 0, run.stderr.decode(errors="replace")
    return run


def main():
    sulvaro, source = sys.argv[1], sys.argv[2]
    folder = os.path.join(source, "tests", "html", "legacy")
    table = os.path.join(folder, "legacy.table")
    with tempfile.TemporaryDirectory() as temp:
        specs = []
        for roman in (trees.FACE, "Latin"):
            spec = os.path.join(temp, f"{roman}.fontspec")
            with open(spec, "w") as f:
                f.write(f"{trees.FACE}\n{roman}\n{table}\n\npunctuation = , . ; ! ? < &\n")
            specs.append(spec)
        for path in sorted(glob.glob(os.path.join(folder, "*.html"))):
            name = os.path.basename(path)
            page = open(path, "rb").read()
            if name == "stray-ext.html":
                one = convert(sulvaro, [], specs[0], page).stdout
                scripts = convert(sulvaro, ["--script", "devanagari"], specs[0], page).stdout
                assert trees.legacy_shape(None, None, one) == \
                    trees.legacy_shape(None, None, scripts), f"{name}: {one!r}, {scripts!r}"
                print(f"ok  {name}: reads alike with one table and following scripts")
                continue
            for spec in specs:
                for options in ([], ["--charset", "utf-8"]):
                    run = convert(sulvaro, options, spec, page)
                    where = f"{name}, {os.path.basename(spec)} {' '.join(options)}"
                    difference = trees.difference(trees.legacy_shape(None, None, run.stdout),
                                                  trees.legacy_shape(sulvaro, spec, page))
                    assert difference is None, f"{where}: the tree differs\n  {difference}"
                    warned = WARNING in run.stderr
                    assert warned == (name in KEPT), f"{where}: warning {warned}: {run.stderr}"
            print(f"ok  {name}: the tree keeps its shape, texts and values are the glyphs")


if __name__ == "__main__":
    main()
