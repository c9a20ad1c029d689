"""The Python module: its codecs against ICU's uconv, its conversions
against the command line.  Run by ctest with PYTHONPATH at the built
module and SULVARO_BINARY at the built program."""
import codecs
import errno
import importlib.machinery
import importlib.util
import io
import os
import random
import re
import shutil
import subprocess
import tempfile
import threading
import unicodedata

import pytest

import sulvaro

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get("SULVARO_BINARY", os.path.join(ROOT, "build/default/sulvaro"))
SCRIPTS = ["devanagari", "bengali", "gurmukhi", "gujarati", "oriya", "tamil",
           "telugu", "kannada", "malayalam"]
# The codec that begins in each script, by ICU's version number.
CODECS = ["x-iscii-de", "x-iscii-be", "x-iscii-pa", "x-iscii-gu", "x-iscii-or",
          "x-iscii-ta", "x-iscii-te", "x-iscii-ka", "x-iscii-ma"]


def _translations_check():
    path = os.path.join(ROOT, "tools/translations-check")
    loader = importlib.machinery.SourceFileLoader("translations_check", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


real_text = _translations_check()


def uconv_decode(data, version):
    return subprocess.run(
        ["uconv", "--from-callback", "substitute", "-f", f"ISCII,version={version}",
         "-t", "utf-8"], input=data, capture_output=True, check=True).stdout.decode()


@pytest.fixture(scope="module", params=sorted(real_text.LANGUAGES))
def language_text(request):
    """(language, ICU's ISCII text of its translations, its version)."""
    lang = request.param
    data = real_text.iscii_text(lang)
    if len(data) < 1000:
        pytest.skip(f"no translations for {lang} on this machine")
    return lang, data, real_text.LANGUAGES[lang]


def test_codecs_decode_real_text_as_uconv_does(language_text):
    lang, data, version = language_text
    ours = data.decode(CODECS[version], "replace")
    theirs = uconv_decode(data, version)
    if ours != theirs:
        for n, (a, b) in enumerate(zip(ours.split("\n"), theirs.split("\n"))):
            assert a == b, f"{lang}, line {n + 1}"
    assert ours == theirs


def test_incremental_decoding_in_random_pieces_is_whole_decoding(language_text):
    lang, data, version = language_text
    whole = data.decode(CODECS[version], "replace")
    rng = random.Random(version)
    for largest in (1, 7, 4096):
        decoder = codecs.getincrementaldecoder(CODECS[version])("replace")
        parts, pos = [], 0
        while pos < len(data):
            n = rng.randint(1, largest)
            parts.append(decoder.decode(data[pos:pos + n]))
            pos += n
        parts.append(decoder.decode(b"", final=True))
        assert "".join(parts) == whole, f"{lang}, pieces of up to {largest}"


def test_open_reads_a_file_in_the_codec(tmp_path, language_text):
    lang, data, version = language_text
    path = tmp_path / "text.txt"
    path.write_bytes(data)
    with open(path, encoding=CODECS[version], errors="replace", newline="") as f:
        assert f.read() == data.decode(CODECS[version], "replace")


def test_codecs_decode_random_bytes_as_uconv_does():
    """Random ISCII, malformed too: cases batched into one uconv run per
    script, each on a line of its own after a line end that returns to
    the first script."""
    rng = random.Random(1)
    alphabet = list(range(0xA1, 0x100)) + [0x0A, 0x0D, 0x20, 0x41] + [0xEF, 0xE8, 0xE9, 0xEA] * 4
    for version, name in enumerate(CODECS):
        for _ in range(20):
            case = bytearray(rng.choice(alphabet) for _ in range(rng.randint(1, 60)))
            for i in range(1, len(case)):
                if case[i - 1] == 0xEF and rng.random() < 0.8:
                    case[i] = rng.randint(0x40, 0x4B)
            # ICU drops a Gurmukhi consonant that a halant ends the text
            # after; the codecs keep it.
            data = bytes(case) + b" \n"
            assert data.decode(name, "replace") == uconv_decode(data, version), data.hex()


@pytest.mark.parametrize("errors, expected", [
    ("replace", "क\ufffdक"),
    ("ignore", "कक"),
    ("backslashreplace", "क\\xebक"),
    ("surrogateescape", "क\udcebक"),
])
def test_error_handlers(errors, expected):
    assert b"\xb3\xeb\xb3".decode("iscii-dev", errors) == expected


def test_strict_errors_say_where_and_why():
    with pytest.raises(UnicodeDecodeError) as caught:
        b"\xb3\xb4\xb3".decode("x-iscii-ta")
    error = caught.value
    assert (error.encoding, error.object, error.start, error.end) == (
        "x-iscii-ta", b"\xb3\xb4\xb3", 1, 2)
    assert error.reason == "a letter the script lacks"
    decoder = codecs.getincrementaldecoder("x-iscii-de")()
    assert decoder.decode(b"\xb3\xef") == "क"  # the ATR ends the KA
    with pytest.raises(UnicodeDecodeError) as caught:
        decoder.decode(b"", final=True)
    assert caught.value.object == b"\xef"
    assert caught.value.reason == "ATR at the end of the text"


def test_a_custom_handler_may_skip_ahead():
    codecs.register_error("sulvaro-test-skip", lambda e: ("<%d>" % e.start, e.end + 1))
    assert b"\xb3\xff\xb3\xb3".decode("x-iscii-de", "sulvaro-test-skip") == "क<1>क"


def test_every_charset_name_is_a_codec():
    for name in sulvaro.charset_names() + ["iscii"]:
        info = codecs.lookup(name)
        assert info.name == sulvaro._sulvaro.charset_name(name if name != "iscii" else "devanagari")
        assert b"\xb3".decode(name)  # a KA in every script
    assert codecs.lookup("WINDOWS_57002").name == "x-iscii-de"
    assert codecs.lookup("iscii-bng") is codecs.lookup("x-iscii-as")
    assert codecs.lookup("iscii").name == "x-iscii-de"
    with pytest.raises(LookupError):
        codecs.lookup("x-iscii-xx")


# Unicode's default ignorable code points, which ICU's substitute callback
# drops where its converter has no byte for them.
DEFAULT_IGNORABLE = re.compile(
    "[\u00ad\u034f\u061c\u115f\u1160\u17b4\u17b5\u180b-\u180f\u200b-\u200f"
    "\u202a-\u202e\u2060-\u206f\u3164\ufe00-\ufe0f\ufeff\uffa0\ufff0-\ufff8]")


def uconv_substitute(error):
    """The error handler that writes what uconv's substitute callback does."""
    ignorable = DEFAULT_IGNORABLE.fullmatch(error.object[error.start:error.end])
    return ("" if ignorable else "\x1a"), error.end


codecs.register_error("sulvaro-test-uconv", uconv_substitute)


def uconv_encode(text, version):
    return subprocess.run(
        ["uconv", "--callback", "substitute", "-f", "utf-8", "-t", f"ISCII,version={version}"],
        input=text.encode(), capture_output=True, check=True).stdout


VIRAMAS = {chr(0x094D + 0x80 * n) for n in range(9)}


def doubles_with_addak(c):
    """The Gurmukhi consonants that ISCII doubles with a halant."""
    return "\u0a15" <= c <= "\u0a39" and c not in "\u0a29\u0a31\u0a32\u0a33\u0a34\u0a37"


def icu_loses(line, line_before, script):
    """Whether ICU's bytes for `line` lose text that the codecs keep: a
    Gurmukhi tippi that would be read back as a bindi (the codecs write EXT
    + 0xBF), a ZWNJ or ZWJ that ICU joins to a virama across ASCII or a
    line end, or a second ZWNJ after one (ICU writes a halant for each), an
    ADDAK at the end of the line before, which ICU doubles this line's first
    consonant with, an ADDAK before a letter it does not double (LA in
    "ਮੁੱਲ"), which ICU drops and the codecs call an error."""
    if script == 2 and ("\u0a70" in line or line_before.endswith("\u0a71")):
        return True
    if script == 2 and any(a == "\u0a71" and not doubles_with_addak(b)
                           for a, b in zip(line, line[1:] + " ")):
        return True
    for i, c in enumerate(line):
        if c in "\u200c\u200d" and (i == 0 or line[i - 1] not in VIRAMAS):
            return True
    return False


def test_codecs_encode_real_text_as_uconv_does(language_text):
    """Line by line, the bytes ICU writes, but on the lines where it loses
    text; ICU writes no danda outside Devanagari, so there both encode it as
    an ASCII byte and the danda has a test of its own."""
    lang, _, version = language_text
    lines = real_text.translations(lang)
    text = "\n".join(lines) + "\n"
    if version:
        text = text.replace("\u0964", "\x01").replace("\u0965", "\x02")
    ours = text.encode(CODECS[version], "sulvaro-test-uconv").split(b"\n")
    theirs = uconv_encode(text, version).split(b"\n")
    assert len(ours) == len(theirs)
    lines = text.split("\n")
    differing = [n for n in range(len(lines)) if ours[n] != theirs[n]]
    unexplained = [n for n in differing
                   if not icu_loses(lines[n], lines[n - 1] if n else "", version)]
    assert not unexplained, [(lines[n], ours[n], theirs[n]) for n in unexplained[:3]]
    assert len(differing) < len(lines) / 20


def nfc(text):
    return unicodedata.normalize("NFC", text)


def cannot_come_back(line):
    """Text ISCII carries that ICU's decoder reads otherwise: a ZWJ before a
    virama (INV + halant is read as a space), a virama doubled (halant
    halant is the explicit halant), a Gurmukhi bindi after a letter that
    makes it a tippi, a ZWJ at the very end (INV there is an error)."""
    if line.endswith("\u200d"):
        return True
    for a, b in zip(line, line[1:]):
        if (a == "\u200d" and b in VIRAMAS) or (a in VIRAMAS and b == a):
            return True
        if b == "\u0a02" and a in "\u0a05\u0a07\u0a3f\u0a41\u0a42" + "".join(
                chr(c) for c in range(0x0A15, 0x0A3A)):
            return True
    return False


def test_decoding_what_the_codecs_encode_gives_the_text_back(language_text):
    """Each line ISCII carries, encoded on its own, decoded by the codec and
    by uconv (the lines joined: each begins with its script's code)."""
    lang, _, version = language_text
    codec = CODECS[version]
    lines, encoded = [], []
    for line in real_text.translations(lang):
        if cannot_come_back(line):
            continue
        try:
            encoded.append(line.encode(codec))
        except UnicodeEncodeError:
            continue  # letters ISCII does not have
        lines.append(nfc(line))
    assert len(lines) > 1000
    data = b"\n".join(encoded)
    for decoded in (data.decode(codec), uconv_decode(data, version)):
        for line, back in zip(lines, decoded.split("\n"), strict=True):
            assert nfc(back) == line


def random_text(rng, version):
    """Random text of every script's letters and signs, ASCII, line ends,
    and characters ISCII does not have; what the codecs write otherwise
    than ICU (dandas, tippis, a ZWNJ or ZWJ that follows no virama, ADDAK,
    lone CRs, the soft hyphen ICU drops unsaid) is left out."""
    block = 0x0900 + 0x80 * version
    letters = [chr(c) for c in range(block, block + 0x80)
               if chr(c) not in "\u0964\u0965\u0a70\u0a71"]
    others = [chr(c) for c in range(0x0900, 0x0D80, 7) if chr(c) not in "\u0964\u0965"]
    rest = list("ab \n") + ["\u00e9", "\u20ac", "\U0001f600", "\u0915\u094d\u200c",
                             "\u0915\u094d\u200d", "\u00a0"]
    chars = []
    for _ in range(rng.randint(1, 40)):
        pool = rng.choice([letters, letters, letters, others, rest])
        c = rng.choice(pool)
        if chars and chars[-1][-1] == "\u0a71" or (c[0] in "\u200c\u200d"):
            continue
        chars.append(c)
    return "".join(chars)


def test_random_text_encodes_as_uconv_encodes():
    """Random text, faults and all: the substitutes stand where ICU puts
    them.  Cases go one a line to one uconv run a script."""
    rng = random.Random(3)
    for version, name in enumerate(CODECS):
        cases = ["\u0915" + random_text(rng, version) for _ in range(300)]
        text = "\n".join(cases) + "\n"
        ours = text.encode(name, "sulvaro-test-uconv").split(b"\n")
        theirs = uconv_encode(text, version).split(b"\n")
        for case, a, b in zip(cases, ours, theirs):
            assert a == b, (name, case)


@pytest.mark.parametrize("text, encoding, iscii", [
    ("कार কার\n", "x-iscii-de", b"\xef\x42\xb3\xda\xcf \xef\x43\xb3\xda\xcf\n"),
    ("কা। ক", "x-iscii-be", b"\xef\x43\xb3\xda\xef\x42\xea \xef\x43\xb3"),
    ("ਲੰ ਕਿੰ ਕੱਕ", "x-iscii-pa", b"\xef\x4b\xd1\xf0\xbf \xb3\xdb\xa2 \xb3\xb3\xe8\xb3"),
    ("", "x-iscii-ta", b""),
    ("abc\n", "iscii", b"abc\n"),
])
def test_encode_writes_iscii(text, encoding, iscii):
    assert text.encode(encoding) == iscii
    assert codecs.encode(text, encoding) == iscii
    assert iscii.decode(encoding) == text


@pytest.mark.parametrize("errors, expected", [
    ("replace", b"\xef\x42\xb3?\xb3?"),
    ("ignore", b"\xef\x42\xb3\xb3"),
    ("backslashreplace", b"\xef\x42\xb3\\u20ac\xb3\\xe9"),
    ("xmlcharrefreplace", b"\xef\x42\xb3&#8364;\xb3&#233;"),
    ("namereplace", b"\xef\x42\xb3\\N{EURO SIGN}\xb3\\N{LATIN SMALL LETTER E WITH ACUTE}"),
])
def test_encode_error_handlers(errors, expected):
    assert "क€कé".encode("x-iscii-de", errors) == expected


def test_encode_errors_say_where_and_why():
    with pytest.raises(UnicodeEncodeError) as caught:
        "कख€क".encode("x-iscii-de")
    error = caught.value
    assert (error.encoding, error.object, error.start, error.end) == (
        "x-iscii-de", "कख€क", 2, 3)
    assert error.reason == "a character ISCII does not have"
    with pytest.raises(UnicodeEncodeError, match="a ZWNJ after no virama"):
        "a\u200cb".encode("x-iscii-de")
    with pytest.raises(UnicodeEncodeError, match="surrogates not allowed") as caught:
        "a\udcb3b".encode("x-iscii-de")
    assert (caught.value.start, caught.value.end) == (1, 2)
    # surrogateescape gives back the bytes a decoder escaped.
    assert "\u0915\udcff".encode("x-iscii-de", "surrogateescape") == b"\xef\x42\xb3\xff"
    assert b"\xb3\xff".decode("x-iscii-de", "surrogateescape").encode(
        "x-iscii-de", "surrogateescape") == b"\xef\x42\xb3\xff"
    # An ADDAK that the last call ended with, and the next does not double.
    encoder = codecs.getincrementalencoder("x-iscii-pa")()
    assert encoder.encode("ਕੱ") == b"\xef\x4b\xb3"
    with pytest.raises(UnicodeEncodeError, match="ADDAK before no consonant") as caught:
        encoder.encode(" ")
    assert caught.value.object == "\u0a71"


def test_custom_encode_handlers_and_their_positions():
    codecs.register_error("sulvaro-test-mark", lambda e: ("<%d>" % e.start, e.end))
    assert "क€€".encode("x-iscii-de", "sulvaro-test-mark") == b"\xef\x42\xb3<1><2>"
    codecs.register_error("sulvaro-test-bytes", lambda e: (b"\x1a\x1a", e.end))
    assert "€".encode("x-iscii-de", "sulvaro-test-bytes") == b"\x1a\x1a"
    codecs.register_error("sulvaro-test-skip2", lambda e: ("", e.end + 1))
    assert "€xy".encode("x-iscii-de", "sulvaro-test-skip2") == b"y"
    codecs.register_error("sulvaro-test-back", lambda e: ("?", -1))
    assert "€xy".encode("x-iscii-de", "sulvaro-test-back") == b"?y"
    codecs.register_error("sulvaro-test-far", lambda e: ("?", len(e.object) + 1))
    with pytest.raises(IndexError, match="out of bounds"):
        "€".encode("x-iscii-de", "sulvaro-test-far")
    # A replacement ISCII cannot carry is the error itself.
    codecs.register_error("sulvaro-test-euro", lambda e: ("€", e.end))
    with pytest.raises(UnicodeEncodeError):
        "€".encode("x-iscii-de", "sulvaro-test-euro")
    with pytest.raises(TypeError):
        codecs.encode(b"bytes", "x-iscii-de")


MIXED = "कार কার\nਪੰਜਾਬੀ ਕੱਕ। தமிழ்\r\nx \u0958 ॥ ગુજરાતી\n\nଓଡ଼ିଆ తెలుగు ಕನ್ನಡ മലയാളം\n"


@pytest.mark.parametrize("encoding", ["x-iscii-be", "x-iscii-de"])
def test_text_files_write_and_read_iscii(tmp_path, encoding):
    path = tmp_path / "text.txt"
    with open(path, "w", encoding=encoding, newline="") as f:
        for n in range(0, len(MIXED), 5):
            f.write(MIXED[n:n + 5])
    assert path.read_bytes() == MIXED.encode(encoding)
    with open(path, encoding=encoding, newline="") as f:
        assert nfc(f.read()) == nfc(MIXED)
    # Appending after a seek starts afresh: the script is announced again.
    with open(path, "r+", encoding=encoding, newline="") as f:
        f.seek(0, os.SEEK_END)
        f.write("ক")
    assert path.read_bytes() == MIXED.encode(encoding) + "ক".encode(encoding)


def test_codecs_open_and_stream_readers_and_writers(tmp_path):
    path = tmp_path / "text.txt"
    with codecs.open(path, "w", encoding="x-iscii-be") as f:
        f.write(MIXED[:10])
        f.write(MIXED[10:])
    assert path.read_bytes() == MIXED.encode("x-iscii-be")
    with codecs.open(path, "r", encoding="x-iscii-be") as f:
        assert f.read() == path.read_bytes().decode("x-iscii-be")
    with codecs.open(path, "r", encoding="x-iscii-be") as f:
        assert "".join(f.readlines()) == path.read_bytes().decode("x-iscii-be")
    # The last letter waits for a nukta that never comes.
    assert codecs.getreader("x-iscii-de")(io.BytesIO(b"\xb3\xe9\xb3")).read() == "\u0958क"
    out = io.BytesIO()
    writer = codecs.getwriter("x-iscii-pa")(out)
    writer.write("ਕੱ")
    writer.write("ਕ")
    assert out.getvalue() == b"\xef\x4b\xb3\xb3\xe8\xb3"


@pytest.mark.parametrize("size", [1, 7, 4096])
def test_iterencode_and_iterdecode_in_pieces(size):
    text = MIXED * 50
    whole = text.encode("x-iscii-de")
    pieces = [text[n:n + size] for n in range(0, len(text), size)]
    assert b"".join(codecs.iterencode(pieces, "x-iscii-de")) == whole
    chunks = [whole[n:n + size] for n in range(0, len(whole), size)]
    assert "".join(codecs.iterdecode(chunks, "x-iscii-de")) == whole.decode("x-iscii-de")


def test_encoder_states_round_trip():
    encoder = codecs.getincrementalencoder("x-iscii-de")()
    assert encoder.getstate() == 0
    head = encoder.encode("কা\nਕੱ")
    other = codecs.getincrementalencoder("x-iscii-de")()
    other.setstate(encoder.getstate())
    assert head + other.encode("ਕ\n।", final=True) == "কা\nਕੱਕ\n।".encode("x-iscii-de")
    with pytest.raises(ValueError):
        other.setstate(0xA)


def command_line(args, page):
    return subprocess.run([BINARY] + args, input=page, capture_output=True, check=True).stdout


PAGES = sorted(name for name in os.listdir(os.path.join(ROOT, "examples")) if name.endswith(".html"))
MODES = [  # (command line arguments, convert() keywords)
    ([], {"html": False}),
    (["--html"], {}),
    (["--text"], {"html": False, "text": True}),
    (["--html", "--charset", "utf-8"], {"charset": "utf-8"}),
    (["--script", "x-iscii-be"], {"html": False, "script": "x-iscii-be"}),
]


@pytest.mark.parametrize("page", PAGES)
@pytest.mark.parametrize("args, keywords", MODES)
def test_convert_is_the_command_line(page, args, keywords):
    data = open(os.path.join(ROOT, "examples", page), "rb").read()
    fontspec = os.path.join(ROOT, "tables", page.replace(".html", ".fontspec"))
    assert sulvaro.convert(data, fontspec, **keywords) == command_line(args + [fontspec], data)
    assert sulvaro.convert(data, **keywords) == command_line(["--unicode"] + args, data)


def test_a_converter_fed_in_pieces_gives_the_whole_page():
    data = open(os.path.join(ROOT, "examples", "tamil.html"), "rb").read()
    converter = sulvaro.Converter(html=True)
    whole = converter.convert(data)
    out = b"".join(converter.feed(data[i:i + 333]) for i in range(0, len(data), 333))
    assert out + converter.finish() == whole


def test_errors_are_the_command_lines():
    missing = os.path.join(ROOT, "missing.fontspec")
    with pytest.raises(FileNotFoundError) as caught:
        sulvaro.convert(b"", missing)
    assert isinstance(caught.value, sulvaro.FileError)
    assert isinstance(caught.value, sulvaro.Error)
    assert (caught.value.errno, caught.value.filename) == (errno.ENOENT, missing)
    result = subprocess.run([BINARY, "--unicode", "--script", "klingon"], input=b"",
                            capture_output=True)
    with pytest.raises(sulvaro.Error) as caught:
        sulvaro.convert(b"", script="klingon")
    assert str(caught.value) == result.stderr.decode().splitlines()[0]


def test_threads_convert_at_once():
    data = open(os.path.join(ROOT, "examples", "devanagari.html"), "rb").read() * 200
    expected = sulvaro.convert(data)
    shared = sulvaro.Converter()
    results = []

    def work():
        results.append(sulvaro.convert(data))
        results.append(shared.convert(data))

    threads = [threading.Thread(target=work) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [expected] * 8


def unprivileged(command):
    """`command` as the user nobody when run as root (root reads everything)."""
    if os.getuid() != 0:
        return command
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command


@pytest.mark.parametrize("make, error, number", [
    (lambda d: str(d), IsADirectoryError, errno.EISDIR),
    (lambda d: str(d / "missing.fontspec"), FileNotFoundError, errno.ENOENT),
])
def test_files_that_cannot_be_loaded_raise(tmp_path, make, error, number):
    path = make(tmp_path)
    with pytest.raises(error) as caught:
        sulvaro.Converter(path)
    assert (caught.value.errno, caught.value.filename) == (number, path)
    assert str(caught.value) == f"[Errno {number}] {os.strerror(number)}: {path!r}"


def test_a_table_that_cannot_be_read_raises_as_an_unprivileged_user():
    # (A folder of its own under /tmp: pytest's are closed to others.)
    folder = tempfile.mkdtemp()
    os.chmod(folder, 0o755)
    spec = os.path.join(folder, "x.fontspec")
    table = os.path.join(folder, "x.table")
    with open(spec, "wb") as f:
        f.write(b"F\nR\n" + table.encode() + b"\n\n\n")
    with open(table, "wb") as f:
        f.write(b"\xb3:k\n")
    os.chmod(spec, 0o644)
    os.chmod(table, 0)
    # The module runs from a copy in the folder: the checkout may sit where
    # the ordinary user may not enter.
    module = os.path.join(folder, "module")
    shutil.copytree(os.path.dirname(sulvaro.__file__), os.path.join(module, "sulvaro"))
    for root, dirs, files in os.walk(module):
        for name in dirs + files:
            os.chmod(os.path.join(root, name), 0o755)
    os.chmod(module, 0o755)
    script = ("import sulvaro\n"
              "try:\n"
              f"    sulvaro.convert(b'x', {str(spec)!r})\n"
              "except PermissionError as error:\n"
              "    print(error.filename, isinstance(error, sulvaro.Error))\n")
    result = subprocess.run(unprivileged(["/usr/bin/python3", "-c", script]),
                            capture_output=True, text=True, cwd=folder,
                            env=dict(os.environ, PYTHONPATH=module))
    shutil.rmtree(folder)
    assert result.returncode == 0, result.stderr
    assert result.stdout == f"{table} True\n"


def test_wrong_arguments_raise_and_large_pages_convert():
    with pytest.raises(TypeError):
        sulvaro.convert("<P>text</P>")
    with pytest.raises(TypeError):
        b"\xb3".decode("x-iscii-de", 5)
    page = b"<P>\xb3\xda\xcf " * (4 * 1000 * 1000)  # 32 MB
    assert sulvaro.convert(page, html=False, text=True) == "<P>कार ".encode() * (4 * 1000 * 1000)
    assert bytearray(b"\xb3").decode("x-iscii-de") == "क"
    assert codecs.decode(memoryview(b"\xb3\xda"), "x-iscii-de") == "का"


# A text of several scripts: ATR codes switch, line ends switch back, and
# letters wait for the nukta or halant that may follow them.
MULTI_SCRIPT = (b"\xb3\xda\xcf\n\xb3\xe9\xda \xef\x42\xb3\xe8\xb3\xda\xea\xea\n"
                b"\xef\x43\xb3\xb3\xe8\xe8\xb3\n\xef\x4b\xcc\xa2\xb3\xe8\n\xac\xda\n")


@pytest.mark.parametrize("encoding", ["x-iscii-de", "x-iscii-pa"])
def test_tell_and_seek_come_back_to_the_same_text(tmp_path, encoding):
    path = tmp_path / "text.txt"
    path.write_bytes(MULTI_SCRIPT)
    whole = MULTI_SCRIPT.decode(encoding)
    with open(path, encoding=encoding, newline="") as f:
        assert f.read() == whole
    # A position taken at every character, then each sought and read on.
    with open(path, encoding=encoding, newline="") as f:
        positions, read = [], ""
        while True:
            positions.append((f.tell(), len(read)))
            c = f.read(1)
            if not c:
                break
            read += c
        assert read == whole
        for position, at in positions:
            f.seek(position)
            assert f.read() == whole[at:], (position, at)
    # tell() between reads changes nothing of what follows.
    with open(path, encoding=encoding, newline="") as f:
        first = f.read(1)
        f.tell()
        assert first + f.read() == whole
    with open(path, encoding=encoding) as f:
        lines = []
        while line := f.readline():
            f.tell()
            lines.append(line)
        assert "".join(lines) == whole


def test_decoder_states_round_trip():
    decoder = codecs.getincrementaldecoder("x-iscii-be")()
    assert decoder.getstate() == (b"", 0)
    text = decoder.decode(b"\xb3\xef\x42\xb3")
    state = decoder.getstate()
    other = codecs.getincrementaldecoder("x-iscii-be")()
    other.setstate(state)
    assert text + other.decode(b"\xe9", final=True) == b"\xb3\xef\x42\xb3\xe9".decode("x-iscii-be")
    with pytest.raises(ValueError):
        other.setstate((b"", 15))


def test_a_handler_position_outside_the_input_is_an_index_error():
    codecs.register_error("sulvaro-test-far", lambda e: ("?", len(e.object) + 1))
    with pytest.raises(IndexError, match="out of bounds"):
        b"\xb3\xff".decode("x-iscii-de", "sulvaro-test-far")
    codecs.register_error("sulvaro-test-back", lambda e: ("?", -1))
    assert b"\xb3\xff\xb3".decode("x-iscii-de", "sulvaro-test-back") == "क?क"


@pytest.mark.parametrize("call, error, message", [
    (lambda: sulvaro.convert(5), TypeError, "bytes-like"),
    (lambda: sulvaro.convert("<p>"), TypeError, "bytes-like"),
    (lambda: sulvaro.Converter().feed(3), TypeError, "bytes-like"),
    (lambda: sulvaro.convert(b"x", "a\0b.fontspec"), ValueError, "null byte"),
    (lambda: sulvaro.convert(b"x", script="bengali\0x"), ValueError, "null byte"),
    (lambda: sulvaro.convert(b"x", charset="utf-8\0"), ValueError, "null byte"),
    (lambda: sulvaro.convert(b"<p>\xb3</p>", charset='x"><script>alert(1)</script>'),
     sulvaro.Error, "option '--charset' needs a character set name"),
    (lambda: sulvaro.convert(b"x", html=True, text=True), sulvaro.Error,
     "options '--text' and '--html' cannot go together"),
    (lambda: sulvaro.convert(b"x", text=True, charset="utf-8"), sulvaro.Error,
     "means nothing with '--text'"),
])
def test_arguments_are_checked_as_the_command_line_checks_them(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_paths_are_paths(tmp_path):
    missing = os.fsencode(tmp_path) + b"/\xff-missing.fontspec"
    with pytest.raises(FileNotFoundError) as caught:
        sulvaro.convert(b"x", missing)
    assert caught.value.filename == os.fsdecode(missing)
    fontspec = os.path.join(ROOT, "tables", "bengali.fontspec")
    assert sulvaro.convert(b"\xb3\n", os.fsencode(fontspec), html=False) == \
        sulvaro.convert(b"\xb3\n", fontspec, html=False)
    # Plain text alone: html follows text unless given.
    assert sulvaro.convert(b"\xb3\n", text=True) == "क\n".encode()


def test_random_option_combinations_convert_or_say_why():
    """Every combination of the module's options either converts, as the
    command line does, or raises what the command line refuses with."""
    random.seed(11)
    page = b"<head><meta charset=x-iscii-de></head><p title='\xb3'>\xb3\xda\xcf</p>\r\n"
    charsets = [None, "utf-8", "x-iscii-be", "", 'x"><b>', "a b", "\u0915", "c\x00"]
    scripts = [None, "bengali", "x-iscii-ta", "klingon", "", "ta\x00"]
    for _ in range(300):
        html = random.choice([None, True, False])
        text = random.choice([True, False])
        charset = random.choice(charsets)
        script = random.choice(scripts)
        args = (["--unicode"] + (["--html"] if html or (html is None and not text) else [])
                + (["--text"] if text else []) + (["--charset", charset] if charset else [])
                + (["--script", script] if script else []))
        try:
            out = sulvaro.convert(page, html=html, text=text, charset=charset, script=script)
        except sulvaro.UsageError as error:
            if "\x00" in (charset or "") + (script or ""):
                continue  # which the command line cannot be given
            refused = subprocess.run([BINARY] + args, input=page, capture_output=True)
            assert refused.returncode == 2, (args, error)
            assert refused.stderr.decode().splitlines()[0] == str(error)
            continue
        assert out == command_line(args, page), args


def test_the_type_stubs_name_every_public_name():
    import ast
    stubs = ast.parse(open(os.path.join(os.path.dirname(sulvaro.__file__), "__init__.pyi")).read())
    named = {node.name for node in stubs.body if isinstance(node, (ast.ClassDef, ast.FunctionDef))}
    named |= {node.target.id for node in stubs.body if isinstance(node, ast.AnnAssign)}
    assert set(sulvaro.__all__) <= named, set(sulvaro.__all__) - named
