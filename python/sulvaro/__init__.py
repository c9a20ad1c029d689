"""ISCII web pages and text into display-font glyphs or UTF-8.

Converting a page, as the command line does (the built-in Unicode tables
when no font specification file is given)::

    import sulvaro
    page = sulvaro.convert(b"<P>\\xb3\\xda\\xcf</P>\\n")               # UTF-8 HTML
    text = sulvaro.convert(b"\\xb3\\xda\\xcf\\n", html=False, text=True)
    glyphs = sulvaro.convert(page_bytes, "/usr/share/sulvaro/tables/devanagari.fontspec")

ISCII text both ways: importing the module registers a codec under every
charset name pages use (``x-iscii-de``, ``iscii-dev``, ``windows-57002``,
... ``x-iscii-ma``, and plain ``iscii`` for Devanagari), one codec a script,
named by its ``x-iscii-`` name.  Decoding starts in the codec's script and
switches at ATR codes; encoding writes each letter in the script of its
Unicode block, with an ATR code where the script changes::

    b"\\xb3\\xda\\xcf".decode("x-iscii-de")        # 'कार'
    "কার".encode("x-iscii-be")                  # b'\\xef\\x43\\xb3\\xda\\xcf'
    open("page.txt", encoding="x-iscii-be").read()
    with open("out.txt", "w", encoding="x-iscii-de") as f:
        f.write("कार কার\\n")

The codecs give the text ICU's ISCII converter gives, and write the bytes
it writes, but where it would lose text: the danda is written in every
script (in Devanagari, between ATR codes), a Gurmukhi tippi that would be
read back as a bindi is written as EXT + 0xBF, and a ZWNJ after no virama
or an ADDAK before no consonant, which it drops, are errors.  Bytes that
are no ISCII text, and text ISCII cannot carry, go to the ``errors``
handler (every standard one, and your own).  The incremental decoder and
encoder keep their state (the script ATR codes switched to, a letter
waiting for a nukta) in ``getstate()``, so ``tell()`` and ``seek()`` on a
text file come back to the same text; ``codecs.open()`` and the stream
readers and writers work too.
"""

import codecs as _codecs
import errno as _errno
import os as _os

from . import _sulvaro

__all__ = ["Converter", "Error", "FileError", "UsageError", "convert", "charset_names",
           "__version__"]
__version__ = _sulvaro.__version__


class Error(_sulvaro.Error):
    """What the command line reports, with its message: a font specification
    file or table that cannot be loaded or used, options that do not go
    together, a script name that names no script.  Files that cannot be
    opened or read raise :class:`FileError`, and the others, which callers
    mistook, :class:`UsageError`: both are sulvaro.Error too."""


class FileError(Error, OSError):
    """A file that could not be opened or read: an OSError with its errno,
    strerror and filename; FileNotFoundError, PermissionError and
    IsADirectoryError are raised as those."""


class UsageError(Error, ValueError):
    """Options that do not go together, a script or charset name that names
    no script, a NUL byte in a name: a ValueError."""


class _FileNotFound(FileError, FileNotFoundError):
    pass


class _PermissionDenied(FileError, PermissionError):
    pass


class _IsADirectory(FileError, IsADirectoryError):
    pass


def _raised(error):
    """The exception to raise for the extension's Error ``error``."""
    if len(error.args) != 4:
        return Error(str(error))
    message, kind, number, path = error.args
    if kind == "usage":
        return UsageError(message)
    if kind == "file":
        kind = {_errno.ENOENT: _FileNotFound, _errno.EACCES: _PermissionDenied,
                _errno.EPERM: _PermissionDenied, _errno.EISDIR: _IsADirectory}
        return kind.get(number, FileError)(number, _os.strerror(number), path)
    return Error(message)



class Converter:
    """A converter that keeps its tables loaded, for many pages.

    ``Converter(fontspec=None, *, html=True, text=False, script=None,
    charset=None)`` takes the arguments of :func:`convert`.  ``convert(page)``
    converts a whole page; ``feed(data)`` and ``finish()`` convert a page
    that arrives in pieces, returning what can be converted so far.  Calls
    on one converter from several threads take turns; each runs without the
    GIL.
    """

    def __init__(self, fontspec=None, *, html=None, text=False, script=None, charset=None):
        if html is None:
            html = not text
        if fontspec is not None:
            fontspec = _os.fsencode(fontspec)
            if b"\0" in fontspec:
                raise UsageError("embedded null byte in fontspec")
        for name, value in (("script", script), ("charset", charset)):
            if value is not None and not isinstance(value, str):
                raise TypeError("%s must be str or None, not %s"
                                % (name, type(value).__name__))
            if value is not None and "\0" in value:
                raise UsageError("embedded null byte in " + name)
        try:
            self._converter = _sulvaro.Converter(
                fontspec, html=bool(html), text=bool(text), script=script, charset=charset)
        except _sulvaro.Error as error:
            raise _raised(error) from None

    def convert(self, page):
        """Returns the converted page (bytes) of ``page`` (bytes)."""
        return self._converter.convert(_bytes_of(page))

    def feed(self, data):
        """Takes the next bytes of a page; returns what can be converted yet."""
        return self._converter.feed(_bytes_of(data))

    def finish(self):
        """Ends the page; returns the rest of it.  The next feed() begins a new page."""
        return self._converter.finish()


def _bytes_of(data):
    """The bytes of a bytes-like object; a TypeError for anything else (an
    int would make that many NUL bytes)."""
    return bytes(memoryview(data))


def convert(page, fontspec=None, *, html=None, text=False, script=None, charset=None):
    """Converts the ISCII page ``page`` (bytes) as the command line does.

    ``fontspec``: the font specification file (a path), or None for the
    built-in Unicode tables (the command line's ``--unicode``), which make
    a UTF-8 page.  ``html``: the HTML-aware rules (``--html``), the
    default unless ``text``; False for the line-by-line rules.  ``text``:
    plain text (``--text``), which does not go with ``html=True``.
    ``script``: the page's script or an ISCII charset name (``--script``).
    ``charset``: the character set the page declares (``--charset``).
    Raises :class:`Error` with the command line's message when the files
    cannot be loaded, the options cannot go together or the script does
    not exist; ``TypeError`` for a page that is no bytes-like object and
    ``ValueError`` for a NUL byte in a path or name.  Runs without the GIL.
    """
    return Converter(fontspec, html=html, text=text, script=script,
                     charset=charset).convert(page)


def charset_names():
    """The charset names the codecs are registered under."""
    return list(_sulvaro.charset_names())


def _codec(name):
    """The CodecInfo of the ISCII text of ``name``'s script, for a reader
    (or a writer) that begins in it."""

    def check_text(text):
        if not isinstance(text, str):
            raise TypeError("%s encode() argument must be str, not %s"
                            % (name, type(text).__name__))

    def decode(data, errors="strict"):
        data = bytes(memoryview(data))
        return _sulvaro.Decoder(name, name).decode(data, True, errors), len(data)

    def encode(text, errors="strict"):
        check_text(text)
        return _sulvaro.Encoder(name, name).encode(text, True, errors), len(text)

    class IncrementalDecoder(_codecs.IncrementalDecoder):
        def __init__(self, errors="strict"):
            super().__init__(errors)
            self._decoder = _sulvaro.Decoder(name, name)

        def decode(self, data, final=False):
            data = bytes(memoryview(data))
            if self._pending:
                data, self._pending = self._pending + data, b""
            return self._decoder.decode(data, final, self.errors)

        def reset(self):
            self._decoder.reset()
            self._pending = b""

        # The state is the bytes waiting and the decoder's own state, a
        # number below 2**29, so that text files' tell() and seek() (which
        # keep it in their position) come back to the same text.
        _pending = b""

        def getstate(self):
            return self._pending, self._decoder.state()

        def setstate(self, state):
            pending, flags = state
            if not self._decoder.set_state(flags):
                raise ValueError("not a decoder state of %s: %r" % (name, flags))
            self._pending = bytes(pending)

    class IncrementalEncoder(_codecs.IncrementalEncoder):
        """Keeps the script the text is in between calls, and a Gurmukhi
        ADDAK that waits for its consonant.  The state is 0 for a fresh
        encoder, which text files set after a seek."""

        def __init__(self, errors="strict"):
            super().__init__(errors)
            self._encoder = _sulvaro.Encoder(name, name)

        def encode(self, text, final=False):
            check_text(text)
            return self._encoder.encode(text, final, self.errors)

        def reset(self):
            self._encoder.reset()

        def getstate(self):
            return self._encoder.state()

        def setstate(self, state):
            if not self._encoder.set_state(state):
                raise ValueError("not an encoder state of %s: %r" % (name, state))

    class StreamWriter(_codecs.StreamWriter):
        def __init__(self, stream, errors="strict"):
            super().__init__(stream, errors)
            self._encoder = IncrementalEncoder(errors)

        def encode(self, text, errors="strict"):
            self._encoder.errors = errors
            return self._encoder.encode(text), len(text)

        def reset(self):
            super().reset()
            self._encoder.reset()

    class StreamReader(_codecs.StreamReader):
        # A letter waits for the byte after it (a nukta may follow), and a
        # StreamReader never says that the stream has ended: the last byte
        # of each read is held back, and when it comes again alone, no
        # bytes followed it, and the text ends.
        def __init__(self, stream, errors="strict"):
            super().__init__(stream, errors)
            self._decoder = IncrementalDecoder(errors)
            self._held = False

        def decode(self, data, errors="strict"):
            self._decoder.errors = errors
            if self._held and len(data) == 1:
                self._held = False
                return self._decoder.decode(data, final=True), 1
            self._held = len(data) > 0
            return self._decoder.decode(data[:-1]), max(len(data) - 1, 0)

        def reset(self):
            super().reset()
            self._decoder.reset()
            self._held = False

    return _codecs.CodecInfo(decode=decode, encode=encode, name=name,
                             incrementaldecoder=IncrementalDecoder,
                             incrementalencoder=IncrementalEncoder,
                             streamreader=StreamReader, streamwriter=StreamWriter)


def _normal(name):
    return name.lower().replace("-", "_").replace(" ", "_")


# Every charset name, and plain "iscii" (Devanagari), to the one codec of
# its script, named by the script's x-iscii- name.
_CHARSETS = {_normal(name): _sulvaro.charset_name(name) for name in _sulvaro.charset_names()}
_CHARSETS["iscii"] = _sulvaro.charset_name("devanagari")
_CODECS = {}


def _search(name):
    charset = _CHARSETS.get(_normal(name))
    if charset is None:
        return None
    if charset not in _CODECS:
        _CODECS[charset] = _codec(charset)
    return _CODECS[charset]


_codecs.register(_search)
