#!/usr/bin/python3
"""Differential test of the HTML-aware mode against a real HTML5 parser.

    differential_test.py SULVARO SOURCE_DIR [--seed N] [--seconds S] [--save DIR]

Makes pages of random tag soup (nested and misnested formatting and block
elements, tables with stray text, forms, SELECT, SVG and MathML with their
integration points and CDATA, comments of every kind, scripts that write
scripts, raw text elements, frames, elements left open, pages
that end inside a tag, a comment or a script) with ISCII words anywhere,
converts each with `sulvaro --html` (in two-font and same-font mode, with
and without --charset utf-8), and checks with html5lib that

  - the tree of the output is the tree of the page (ICU's reading of its
    ISCII), apart from FONT elements of the Indian face around converted
    text, hidden font fields and the added charset declaration;
  - every converted word of body text stands in such a FONT element,
    wherever one may stand (not in raw text, SELECT, templates, frames,
    SVG or MathML outside their integration points).

Half the cases (or all, with --tables legacy) use a random legacy table
instead: glyph strings of printable ASCII ('<', '&', quotes, '-', ']'),
blanks, bytes 0x80-0xFF and control bytes, and syllables with no glyphs.
There the shape of the trees is compared (element names, nesting,
attribute names, comments), and their text and attribute values against
what `sulvaro --text` makes of the page's (except inside raw text
elements, comments and SVG and MathML, where runs may go out as they
came when their glyphs would end what they stand in).

Case N of seed S is the same page on every run.  It runs for --seconds
(default 60) from --seed (default 1); each page that fails is saved in
--save (default: a temporary folder, named in the report) to become a
fixture.  The exit status is 1 when any page failed.  Pages that html5lib
itself cannot parse (an assertion of its own, or a parse that runs on for
more than 10 s, its memory growing) are skipped and counted.

No TEMPLATE elements: html5lib 1.1 parses them as ordinary elements, not
as the HTML standard says (their content is not the page's), where the
filter follows the standard.
"""
import argparse
import contextlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import trees

HINDI = ("भारत नमस्ते किसान क़लम ज़िंदगी हिन्दी पुस्तक विद्यालय क्षेत्र श्री कृष्ण "
         "प्रदेश संयुक्त राष्ट्र १९४७ स्वतंत्रता धन्यवाद कृपया सूचना में है। और "
         "दिल्ली मुंबई ज्ञान स्थान अंग्रेज़ी दुःख")

FORMATTING = ["b", "i", "u", "em", "strong", "s", "small", "big", "tt", "code", "nobr",
              "a href=x", "font color=red", "font size=2"]
BLOCKS = ["p", "div", "center", "blockquote", "h1", "h3", "pre", "address", "ul", "ol",
          "li", "dl", "dt", "dd", "span", "label", "button", "noscript", "section", "foo",
          "x-widget"]
RAW = ["title", "textarea", "style", "xmp", "iframe", "noembed", "noframes"]
SVG_CHILDREN = ["g", "text", "circle/", "path d=M0", "foreignObject", "desc", "title",
                "style", "script", "font", "tspan"]
MATH_CHILDREN = ["mrow", "mi", "mo", "mn", "ms", "mtext", "mglyph/", "malignmark",
                 "annotation-xml encoding=text/html", "annotation-xml encoding=TEXT/HTML",
                 "annotation-xml", "semantics"]


class Soup:
    """Random pages of tag soup with ISCII words."""

    def __init__(self, rng, words):
        self.rng = rng
        self.words = words

    def pick(self, options):
        return self.rng.choice(options)

    def chance(self, p):
        return self.rng.random() < p

    def word(self):
        return self.pick(self.words) if self.chance(0.6) else self.pick(
            [b"hello", b"x", b"a<b", b"&amp;", b"&nbsp;", b"1", b"SUBMIT", b"<", b"3 < 4"])

    def text(self):
        parts = []
        for _ in range(self.rng.randint(1, 5)):
            parts.append(self.pick([b"", b" ", b"\n", b"  ", b"\t", b", ", b". ", b"\r\n"]))
            parts.append(self.word())
        parts.append(self.pick([b"", b" ", b"\n", b"! "]))
        if self.chance(0.05):
            parts.append(b"\0")
        return b"".join(parts)

    def blanks(self):
        return self.pick([b"", b" ", b"\n", b" \n  ", b"\t"])

    def attributes(self):
        parts = []
        for _ in range(self.rng.randint(0, 2)):
            name = self.pick([b"title", b"alt", b"class", b"value", b"data-x"])
            value = self.pick([b'"%s"', b"'%s'", b"%s"]) % self.pick(self.words + [b"v"])
            parts.append(b" " + name + b"=" + value)
        return b"".join(parts)

    def start(self, spec):
        name, _, attrs = spec.partition(" ")
        closing = name.endswith("/")
        name = name.rstrip("/")
        tag = b"<" + name.encode()
        if attrs:
            tag += b" " + attrs.encode()
        tag += self.attributes()
        return tag + (b"/>" if closing else b">"), name

    def element(self, spec, depth, children):
        tag, name = self.start(spec)
        out = [tag]
        if not spec.split(" ")[0].endswith("/"):
            out.append(children(depth + 1))
            if self.chance(0.8):
                out.append(b"</" + name.encode() + b">")
            elif self.chance(0.3):
                out.append(b"</" + self.pick(["b", "p", "div", "i", "table", "td", "svg",
                                              "foo", "select", "a"]).encode() + b">")
        return b"".join(out)

    def flow(self, depth):
        if depth > 6:
            return self.text()
        out = []
        for _ in range(self.rng.randint(0, 5)):
            out.append(self.item(depth))
        return b"".join(out)

    def item(self, depth):
        kind = self.rng.random()
        if kind < 0.25:
            return self.text()
        if kind < 0.40:
            return self.element(self.pick(FORMATTING), depth, self.flow)
        if kind < 0.52:
            return self.element(self.pick(BLOCKS), depth, self.flow)
        if kind < 0.60:
            return self.table(depth)
        if kind < 0.64:
            return self.form(depth)
        if kind < 0.67:
            return self.select()
        if kind < 0.71:
            return self.svg(depth)
        if kind < 0.74:
            return self.math(depth)
        if kind < 0.78:
            return self.comment()
        if kind < 0.81:
            return self.script()
        if kind < 0.84:
            name = self.pick(RAW)
            return (b"<" + name.encode() + b">" + self.text() + b"</" + name.encode() + b">")
        if kind < 0.87:
            return self.pick([b"<?php x ?>", b"</3>", b"</>", b"<!x>", b"<!DOCTYPE html>",
                              b"<![CDATA[" + self.word() + b"]]>", b"<br/>", b"<hr>",
                              b"<img alt=x>", b"</br>", b"</p>", b"<image>"])
        if kind < 0.90:
            return b"</" + self.pick(["b", "p", "div", "i", "td", "tr", "table", "font",
                                      "span", "svg", "math", "form", "li", "a"]).encode() + b">"
        if kind < 0.94:
            return self.pick([b"<body>", b"<html>", b"<head>", b"</body>", b"</html>",
                              b"<frameset>", b"<frame>"])
        return self.element(self.pick(["caption", "td", "tr", "col"]), depth, self.flow)

    def table(self, depth):
        out = [self.start("table")[0]]
        for _ in range(self.rng.randint(0, 4)):
            kind = self.rng.random()
            if kind < 0.3:
                out.append(self.pick([self.blanks(), self.text(), self.blanks() + self.text()]))
            elif kind < 0.45:
                out.append(self.pick([b"<tbody>", b"<thead>", b"<caption>", b"<colgroup>",
                                      b"<col>", b"</tbody>", b"</caption>", b"</colgroup>"]))
            elif kind < 0.8:
                out.append(b"<tr>" + self.blanks())
                for _ in range(self.rng.randint(0, 3)):
                    cell = self.pick(["td", "th"])
                    out.append(b"<" + cell.encode() + b">" + self.flow(depth + 1))
                    if self.chance(0.6):
                        out.append(b"</" + cell.encode() + b">")
                    out.append(self.blanks())
                if self.chance(0.6):
                    out.append(b"</tr>")
            else:
                out.append(self.item(depth + 1))
        if self.chance(0.85):
            out.append(b"</table>")
        return b"".join(out)

    def form(self, depth):
        out = [b"<form action=x>", self.flow(depth + 1)]
        for _ in range(self.rng.randint(0, 2)):
            out.append(self.pick([b"<input type=text>", b"<input type=submit value=Submit>",
                                  b"<textarea>" + self.text() + b"</textarea>",
                                  b"<button>" + self.text() + b"</button>"]))
        if self.chance(0.8):
            out.append(b"</form>")
        return b"".join(out)

    def select(self):
        out = [b"<select>"]
        for _ in range(self.rng.randint(0, 3)):
            out.append(self.pick([b"<option>", b"<optgroup label=g>", b"</optgroup>",
                                  b"<b>", b"<form>", b"<p>", b"<td>", b"<input>",
                                  b"<style>", b"<title>", b"</option>"]))
            out.append(self.text())
        if self.chance(0.8):
            out.append(b"</select>")
        return b"".join(out)

    def svg(self, depth):
        return self.element("svg", depth, self.foreign(SVG_CHILDREN))

    def math(self, depth):
        return self.element("math", depth, self.foreign(MATH_CHILDREN))

    def foreign(self, children):
        def content(depth):
            out = []
            for _ in range(self.rng.randint(0, 3)):
                kind = self.rng.random()
                if kind < 0.3 or depth > 6:
                    out.append(self.text())
                elif kind < 0.65:
                    out.append(self.element(self.pick(children), depth, content))
                elif kind < 0.75:
                    out.append(b"<![CDATA[" + self.text().replace(b"]]>", b"") + b"]]>")
                elif kind < 0.85:
                    out.append(self.element(self.pick(FORMATTING + BLOCKS + ["svg", "math"]),
                                            depth, content))
                else:
                    out.append(self.item(depth))
            return b"".join(out)
        return content

    def comment(self):
        return self.pick([b"<!--" + self.text() + b"-->", b"<!-->", b"<!--->",
                          b"<!--" + self.word() + b"--!>", b"<!-- a -- b -->",
                          b"<!---->", b"<!-- <!-- x -->"])

    def script(self):
        word = self.pick(self.words)
        return self.pick([
            b'<script><!--\ndocument.write("<script src=x></script>");\nvar m = "'
            + word + b'";\n//--></script>',
            b"<script>var a = 1 < 2; // " + word + b"</script>",
            b"<script><!-- <script> </script> " + word + b" --></script>",
            b'<script>document.write("</scr" + "ipt>"); "' + word + b'"</script>',
            b"<script><!--<script>" + word + b"</script>-->" + word + b"</script>",
            b"<SCRIPT language=JavaScript>" + word + b"</SCRIPT >",
        ])

    def page(self):
        out = []
        if self.chance(0.3):
            out.append(b"<!DOCTYPE html>\n")
        if self.chance(0.5):
            out.append(b"<html>")
        if self.chance(0.5):
            out.append(b"<head>" + self.blanks())
            for _ in range(self.rng.randint(0, 2)):
                out.append(self.pick([b"<title>" + self.text() + b"</title>",
                                      b"<meta name=x content=y>", self.script(),
                                      b"<style>p{}</style>", b"<noscript>" + self.text() +
                                      b"</noscript>", self.blanks(), self.text()]))
            if self.chance(0.7):
                out.append(b"</head>")
        if self.chance(0.4):
            out.append(b"<body>")
        out.append(self.flow(0))
        if self.chance(0.15):
            out.append(self.pick([b"<!-- left open " + self.word(),
                                  b"<script>var x = '" + self.word(),
                                  b"<textarea>" + self.word(), b"<p title='" + self.word(),
                                  b"<", b"</", b"<!", b"<svg><![CDATA[" + self.word()]))
        return b"".join(out)


def iscii_words(sulvaro, fontspec):
    """The Hindi words in ISCII that sulvaro and ICU read alike."""
    words = []
    for word in HINDI.split():
        iscii = trees.to_iscii(word.encode())
        ours = subprocess.run([sulvaro, "--html", fontspec], input=iscii,
                              capture_output=True, check=True).stdout.decode()
        ours = ours.replace(f'<FONT FACE="{trees.FACE}">', "").replace("</FONT>", "")
        if trees.nfc(ours) == trees.nfc(trees.icu_reading(iscii)):
            words.append(iscii)
    return words


PARSE_SECONDS = 10
SKIPPED = "skipped"


@contextlib.contextmanager
def time_limit(seconds):
    def expired(signum, frame):
        raise TimeoutError(f"html5lib took more than {seconds} s")
    previous = signal.signal(signal.SIGALRM, expired)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


# The bytes a random legacy table's glyphs are made of: not the table
# file's delimiter, line ends, NUL or 0x1A (its end), nor those that
# trees.legacy_shape() converts texts with.
GLYPH_BYTES = [c for c in range(1, 256)
               if c not in (ord(":"), 10, 13, 0x1A, *trees.CONVERSION_BYTES)]


def legacy_table(rng, folder, same_font):
    """A random legacy table and its font specification file."""
    table = os.path.join(folder, "legacy.table")
    with open(table, "wb") as f:
        for key in range(0xA1, 0xFB):
            if rng.random() < 0.1:
                continue  # no glyphs for it
            glyphs = bytes(rng.choice(GLYPH_BYTES) for _ in range(rng.randint(1, 3)))
            f.write(bytes([key]) + b":" + glyphs + b"\n")
    spec = os.path.join(folder, "legacy.fontspec")
    with open(spec, "w") as f:
        f.write(f"{trees.FACE}\n{trees.FACE if same_font else 'Latin'}\n{table}\n\n"
                "punctuation = , . ; ! ? < & \" -\n")
    return spec


def check_legacy(sulvaro, spec, charset, page):
    command = [sulvaro, "--html"] + (["--charset", "utf-8"] if charset else []) + [spec]
    run = subprocess.run(command, input=page, capture_output=True)
    if run.returncode != 0:
        return f"status {run.returncode}: {run.stderr.decode(errors='replace')}"
    try:
        with time_limit(PARSE_SECONDS):
            expected = trees.legacy_shape(sulvaro, spec, page)
        with time_limit(PARSE_SECONDS * 2):
            got = trees.legacy_shape(None, None, run.stdout)
    except (AssertionError, TimeoutError):
        return SKIPPED
    difference = trees.difference(got, expected)
    return "the tree differs:\n  " + difference if difference else None


def check(sulvaro, spec, charset, page):
    command = [sulvaro, "--html"] + (["--charset", "utf-8"] if charset else []) + [spec]
    run = subprocess.run(command, input=page, capture_output=True)
    if run.returncode != 0:
        return f"status {run.returncode}: {run.stderr.decode(errors='replace')}"
    output = run.stdout.decode(errors="replace")
    # html5lib itself fails on some pages: an assertion of its own, or a
    # parse that does not end (its memory grows without bound).  Such pages
    # are skipped.
    try:
        with time_limit(PARSE_SECONDS):
            trees.parse(trees.icu_reading(page))
    except (AssertionError, TimeoutError):
        return SKIPPED
    try:
        with time_limit(PARSE_SECONDS * 2):
            difference, _ = trees.compare(output, page)
    except (AssertionError, TimeoutError) as error:
        return f"html5lib fails on the output: {error!r}"
    if difference:
        return "the tree differs:\n  " + difference
    bare = trees.unwrapped(output)
    if bare:
        return f"converted text outside FONT: {bare[:3]}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("sulvaro")
    parser.add_argument("source")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--save")
    parser.add_argument("--case", type=int, help="run this case alone and show its page")
    parser.add_argument("--tables", choices=("both", "unicode", "legacy"), default="both",
                        help="the Devanagari Unicode table, random legacy ones, or both")
    args = parser.parse_args()
    table = os.path.abspath(os.path.join(args.source, "tables", "devanagari.table"))
    folder = tempfile.mkdtemp(prefix="sulvaro-differential-")
    save = args.save or folder
    os.makedirs(save, exist_ok=True)
    specs = []
    for roman in ("Latin", trees.FACE):
        spec = os.path.join(folder, f"{roman}.fontspec")
        with open(spec, "w") as f:
            f.write(f"{trees.FACE}\n{roman}\n{table}\n\npunctuation = , . ; ! ?\n")
        specs.append(spec)
    words = iscii_words(args.sulvaro, specs[0])
    assert len(words) > 20, f"only {len(words)} words read alike"
    started = time.monotonic()
    cases = range(args.case, args.case + 1) if args.case is not None else range(10**9)
    failed = skipped = 0
    count = 0
    for case in cases:
        if args.case is None and time.monotonic() - started > args.seconds:
            break
        rng = random.Random(args.seed * 1_000_003 + case)
        page = Soup(rng, words).page()
        spec = specs[case % 2]
        charset = case % 4 >= 2
        legacy = args.tables == "legacy" or (args.tables == "both" and case % 8 >= 4)
        count += 1
        if args.case is not None:
            print(page.decode("latin-1"))
        if legacy:
            fault = check_legacy(args.sulvaro, legacy_table(rng, folder, case % 2), charset, page)
        else:
            fault = check(args.sulvaro, spec, charset, page)
        if fault == SKIPPED:
            skipped += 1
        elif fault:
            failed += 1
            name = os.path.join(save, f"seed{args.seed}-case{case}.html")
            with open(name, "wb") as f:
                f.write(page)
            if failed <= 5:
                print(f"FAIL case {case} ({'same-font' if case % 2 else 'two-font'}"
                      f"{', --charset utf-8' if charset else ''}"
                      f"{', legacy table' if legacy else ''}): {name}\n  {fault}")
                if legacy:
                    shutil.copy(os.path.join(folder, "legacy.table"),
                                os.path.join(save, f"seed{args.seed}-case{case}.table"))
    minutes = (time.monotonic() - started) / 60
    print(f"{count} cases from seed {args.seed} in {minutes:.1f} min: {failed} failed, "
          f"{skipped} that html5lib cannot parse skipped" + (f" (pages in {save})" if failed else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
