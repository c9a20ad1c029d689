#!/usr/bin/python3
"""The HTML-aware mode checked with a real HTML5 parser (html5lib).

    html_test.py SULVARO SOURCE_DIR

Each page of tests/html/pages (Unicode sources, turned into ISCII pages
with uconv; legacy.html keeps the ATR codes uconv writes) is converted with
`sulvaro --html` in two-font and in same-font mode.  The HTML5 parse of the
output must equal the parse of the ISCII page as ICU decodes it, apart from
FONT elements that wrap converted text alone (in both modes) and one
hidden field per form.  Text is compared in NFC.  A page with a line of several megabytes
is converted too, and the program's memory must stay small.  (trees.py
says what is compared.)
"""
import glob
import os
import subprocess
import sys
import tempfile

from trees import FACE, compare, icu_reading, nfc, to_iscii


def check_page(sulvaro, fontspec, same_font, name, iscii):
    output = subprocess.run([sulvaro, "--html", fontspec], input=iscii,
                            capture_output=True, check=True).stdout.decode()
    where = f"{name}, {'same-font' if same_font else 'two-font'}"
    difference, fonts = compare(output, iscii)
    assert difference is None, f"{where}: the parse differs\n  {difference}"
    for parent, font in fonts:
        assert all(child.nodeType == child.TEXT_NODE for child in font.childNodes) and \
            "".join(child.data for child in font.childNodes).strip(), \
            f"{where}: FONT holds more than text"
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
