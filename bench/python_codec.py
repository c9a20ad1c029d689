#!/usr/bin/python3
"""Python's ISCII decoding speed: the sulvaro module's codec beside a
table-driven decoder written in Python, and beside ICU's uconv; and its
encoding speed, the text back into ISCII, beside uconv.

    bench/python_codec.py MODULE_DIR ISCII_FILE [--repeat N]

MODULE_DIR holds the built package (BUILD/python).  Prints the medians of N
runs, in MB of ISCII per second.  The table-driven decoder reads what the
codec reads on real text (letters, nukta letters, the explicit and soft
halant, double danda, ATR switching) with a regular expression that finds
each byte or pair and a dictionary that gives its text: as fast as Python
goes without code of its own in C."""
import re
import statistics
import subprocess
import sys
import time

module_dir, path = sys.argv[1], sys.argv[2]
repeat = int(sys.argv[sys.argv.index("--repeat") + 1]) if "--repeat" in sys.argv else 5
sys.path.insert(0, module_dir)
import sulvaro  # noqa: E402  (after the path is set)

data = open(path, "rb").read()
size = len(data) / 1e6


def table_driven_decoder():
    """A decoder for Devanagari text and what ATR codes switch to: each
    byte and each pair that makes one sign, and its text in each script,
    made once with the codec itself (the same letters, read in Python)."""
    scripts = {}
    for code in range(0x42, 0x4C):
        text = {}
        for b in range(256):
            one = bytes([b])
            if b not in (0xEF, 0xF0, 0xD9):
                text[one] = bytes([0xEF, code]).join([b"", one]).decode("x-iscii-de", "replace")
            for second in (0xE8, 0xE9, 0xEA, 0xE0):
                pair = bytes([b, second])
                whole = (bytes([0xEF, code]) + pair + b" ").decode("x-iscii-de", "replace")[:-1]
                alone = text.get(one, "") + (bytes([0xEF, code, second]) + b" ").decode(
                    "x-iscii-de", "replace")[:-1]
                if whole != alone:
                    text[pair] = whole
        scripts[code] = text
    pairs = sorted({p for t in scripts.values() for p in t if len(p) == 2})
    token = re.compile(b"\xef[\x40-\x4b]|\n|" + b"|".join(re.escape(p) for p in pairs) + b"|.",
                       re.DOTALL)

    def decode(data):
        text, current = scripts[0x42], []
        out = current
        for match in token.finditer(data):
            piece = match.group()
            if piece[0] == 0xEF:
                text = scripts.get(piece[1], scripts[0x42])
            else:
                out.append(text.get(piece, "\ufffd"))
                if piece == b"\n":
                    text = scripts[0x42]
        return "".join(out)

    return decode


def timed(function):
    runs = []
    for _ in range(repeat):
        start = time.perf_counter()
        function()
        runs.append(time.perf_counter() - start)
    return statistics.median(runs), min(runs), max(runs)


def show(name, seconds):
    median, fastest, slowest = seconds
    print(f"  {name:34} {size / median:7.1f} MB/s ({size / slowest:.1f}-{size / fastest:.1f})")
    return median


print(f"Python decoding, {size:.0f} MB of ISCII, medians of {repeat} runs")
codec = show("sulvaro codec, bytes.decode", timed(lambda: data.decode("x-iscii-de", "replace")))
python_decode = table_driven_decoder()
sample = data[: 2 * 1000 * 1000]
same = python_decode(sample) == sample.decode("x-iscii-de", "replace")
table = timed(lambda: python_decode(data))
show("table-driven decoder in Python" + ("" if same else " (DIFFERS)"), table)
uconv = show("uconv", timed(lambda: subprocess.run(
    ["uconv", "--from-callback", "substitute", "-f", "ISCII,version=0", "-t", "UTF-8"],
    input=data, stdout=subprocess.DEVNULL, check=True)))
print(f"  the codec: {table[0] / codec:.1f} times the table-driven decoder, "
      f"{uconv / codec:.1f} times uconv")

text = data.decode("x-iscii-de", "replace")
utf8 = text.encode()
print(f"Python encoding, the same text ({len(utf8) / 1e6:.0f} MB of UTF-8), "
      f"in MB of ISCII per second")
encoded = timed(lambda: text.encode("x-iscii-de", "replace"))
show("sulvaro codec, str.encode", encoded)
uconv_back = timed(lambda: subprocess.run(
    ["uconv", "--callback", "substitute", "-f", "UTF-8", "-t", "ISCII,version=0"],
    input=utf8, stdout=subprocess.DEVNULL, check=True))
show("uconv", uconv_back)
print(f"  the codec: {uconv_back[0] / encoded[0]:.1f} times uconv (goal: 1)")
