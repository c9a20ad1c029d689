#!/usr/bin/python3
"""The HTML-aware mode checked with a real HTML5 parser (html5lib).

    html_test.py SULVARO SOURCE_DIR

Each page of tests/html/pages (Unicode sources, turned into ISCII pages
with uconv; legacy.html keeps the ATR codes uconv writes) is converted with
`sulvaro --html` in two-font and in same-font mode.  The HTML5 parse of the
output must equal the parse of the ISCII page as ICU decodes it, apart from
FONT elements that wrap converted text alone (in both modes) and one
hidden field per form.  Text is compared in NFC.  A page with a line of several megabytes
is converted too, and pages with tags of 64 KB, 1 MB and 50 MB (long
ISCII values, many attributes, a long SCRIPT tag), with and without
--charset; the program's memory must stay small.  (trees.py
says what is compared.)
"""
import glob
import os
import subprocess
import sys
import tempfile

from trees import FACE, compare, icu_reading, is_added, nfc, parse, to_iscii, unwrapped


def check_page(sulvaro, fontspec, same_font, charset, name, iscii):
    command = [sulvaro, "--html"] + (["--charset", "utf-8"] if charset else []) + [fontspec]
    output = subprocess.run(command, input=iscii, capture_output=True, check=True).stdout.decode()
    where = f"{name}, {'same-font' if same_font else 'two-font'}{', --charset' if charset else ''}"
    difference, fonts = compare(output, iscii)
    assert difference is None, f"{where}: the parse differs\n  {difference}"
    for parent, font in fonts:
        assert all(child.nodeType == child.TEXT_NODE for child in font.childNodes) and \
            "".join(child.data for child in font.childNodes).strip(), \
            f"{where}: FONT holds more than text"
    assert fonts, f"{where}: no FONT element"
    bare = unwrapped(output)
    assert not bare, f"{where}: converted text outside FONT: {bare}"
    # One hidden field a form that the parser makes (beside it, in a table).
    tree = parse(output)
    forms = [f for f in tree.getElementsByTagName("form") if f.namespaceURI is None]
    fields = [i for name in ("input", "textarea") for i in tree.getElementsByTagName(name)
              if is_added(i)]
    assert len(fields) == len(forms), f"{where}: {len(fields)} hidden fields for {len(forms)} forms"
    print(f"ok  {where}: {len(fonts)} FONT elements, {len(fields)} fields, {len(forms)} forms")


# The peak memory allowed for a long line or tag: the program takes 4-6 MB;
# in a sanitizer build (SULVARO_SANITIZED set by ctest) AddressSanitizer's
# shadow memory and quarantine of freed blocks come on top, 20-25 MB.
MEMORY_BOUND_KB = 64_000 if os.environ.get("SULVARO_SANITIZED") else 24_000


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
    assert kilobytes < MEMORY_BOUND_KB, f"{kilobytes} KB for a line of {len(iscii)} bytes"
    print(f"ok  a line of {len(iscii) // 1_000_000} MB: converted whole in {kilobytes} KB")


def long_tags(size):
    """Pages with a tag of about `size` bytes, by kind: a long attribute
    value with ISCII in it (an inline image's data, a title), many
    attributes, and a SCRIPT start tag whose content must stay script."""
    word = to_iscii("भारत ".encode())
    value = (word * (size // len(word) + 1))[:size]
    value = value[:len(value) - len(value) % len(word)]
    many = b"".join(b" a%d=%s" % (i, word.strip()) for i in range(size // (len(word) + 8)))
    ka = to_iscii("किसान".encode())
    return {
        "a long ISCII value": b"<p>" + ka + b'<img title="' + value + b'" alt=x>' + ka + b"</p>",
        "many attributes": b"<p" + many + b">" + ka + b"</p>",
        "a long SCRIPT tag": b"<script data-x='" + value + b"'>var s = '<b>" + ka +
                             b"</b>';</script><p>" + ka,
    }


def check_long_tags(sulvaro, fontspec, folder):
    """Tags longer than the scanner holds (64 KB) are converted whole, each
    byte once, with memory bounded by what it holds, not by the tag."""
    for size in (64 * 1024, 1 << 20, 50 << 20):
        for kind, page in long_tags(size).items():
            path = os.path.join(folder, "tag.html")
            with open(path, "wb") as f:
                f.write(page)
            for charset in (False, True):
                command = ["/usr/bin/time", "-f", "%M", sulvaro, "--html"] + \
                    (["--charset", "utf-8"] if charset else []) + [fontspec]
                run = subprocess.run(command, stdin=open(path, "rb"), capture_output=True,
                                     check=True)
                kilobytes = int(run.stderr.decode().split()[-1])
                output = run.stdout.decode()
                where = f"{kind} of {size >> 10} KB{', --charset' if charset else ''}"
                if size <= 64 * 1024:  # (html5lib takes minutes on larger tags)
                    difference, fonts = compare(output, page)
                    assert difference is None, f"{where}: the parse differs\n  {difference}"
                    assert not unwrapped(output), f"{where}: converted text outside FONT"
                stripped = output.replace(f'<FONT FACE="{FACE}">', "").replace("</FONT>", "")
                if charset:
                    stripped = stripped.replace('<META CHARSET="utf-8">', "", 1)
                assert nfc(stripped) == nfc(icu_reading(page)), f"{where}: the text differs"
                assert "<b><FONT" not in output, f"{where}: FONT inside the script"
                assert kilobytes < MEMORY_BOUND_KB, f"{where}: {kilobytes} KB"
                print(f"ok  {where}: converted in {kilobytes} KB")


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
                for charset in (False, True):
                    check_page(sulvaro, spec, same_font, charset, name, iscii)
        check_long_line(sulvaro, specs[1][0], folder)
        check_long_tags(sulvaro, specs[1][0], folder)


if __name__ == "__main__":
    main()
