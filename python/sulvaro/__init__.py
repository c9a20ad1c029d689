"""ISCII web pages and text into display-font glyphs or UTF-8.

Converting a page, as the command line does (the built-in Unicode tables
when no font specification file is given)::

    import sulvaro
    page = sulvaro.convert(b"<P>\\xb3\\xda\\xcf</P>\\n")               # UTF-8 HTML
    text = sulvaro.convert(b"\\xb3\\xda\\xcf\\n", html=False, text=True)
    glyphs = sulvaro.convert(page_bytes, "/usr/share/sulvaro/tables/devanagari.fontspec")

Decoding ISCII text: importing the module registers a codec under every
charset name pages use (``x-iscii-de``, ``iscii-dev``, ``windows-57002``,
... ``x-iscii-ma``), each starting in its script, switching at ATR codes::

    b"\\xb3\\xda\\xcf".decode("x-iscii-de")        # 'कार'
    open("page.txt", encoding="x-iscii-be").read()

The codecs give the text ICU's ISCII converter gives.  Bytes that are no
ISCII text where they stand go to the ``errors`` handler; the codecs do not
encode.  The incremental decoder keeps its state (the script ATR codes
switched to, a letter waiting for a nukta) in ``getstate()``, so ``tell()``
and ``seek()`` on a text file come back to the same text.
"""

import codecs as _codecs
import os as _os

from . import _sulvaro

__all__ = ["Converter", "Error", "convert", "charset_names", "__version__"]
__version__ = _sulvaro.__version__


class Error(_sulvaro.Error):
    """A font specification file or table that cannot be loaded, or a script
    name that names no script; the message is the command line's."""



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
                raise ValueError("embedded null byte in fontspec")
        for name, value in (("script", script), ("charset", charset)):
            if value is not None and "\0" in value:
                raise ValueError("embedded null byte in " + name)
        try:
            self._converter = _sulvaro.Converter(
                fontspec, html=bool(html), text=bool(text), script=script, charset=charset)
        except _sulvaro.Error as error:
            raise Error(str(error)) from None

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


def _encode_error(name, text, start=0):
    return UnicodeEncodeError(
        name, text, start, len(text),
        "sulvaro's ISCII codecs decode only; write ISCII with another tool")


def _codec(name, script):
    """The CodecInfo of the charset ``name``, text beginning in ``script``."""

    def decode(data, errors="strict"):
        data = bytes(data)
        return _sulvaro.Decoder(name, script).decode(data, True, errors), len(data)

    def encode(text, errors="strict"):
        if text:
            raise _encode_error(name, text)
        return b"", 0

    class IncrementalDecoder(_codecs.IncrementalDecoder):
        def __init__(self, errors="strict"):
            super().__init__(errors)
            self._decoder = _sulvaro.Decoder(name, script)

        def decode(self, data, final=False):
            data = bytes(data)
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
        def encode(self, text, final=False):
            if text:
                raise _encode_error(name, text)
            return b""

    return _codecs.CodecInfo(decode=decode, encode=encode, name=name,
                             incrementaldecoder=IncrementalDecoder,
                             incrementalencoder=IncrementalEncoder)


def _normal(name):
    return name.lower().replace("-", "_").replace(" ", "_")


_CHARSETS = {_normal(name): name for name in _sulvaro.charset_names()}


def _search(name):
    charset = _CHARSETS.get(_normal(name))
    return None if charset is None else _codec(charset, charset)


_codecs.register(_search)
