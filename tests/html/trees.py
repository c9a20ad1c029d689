"""HTML5 trees of pages before and after `sulvaro --html`, made comparable.

The HTML-aware mode promises that the tree html5lib builds of its output
is the tree of the page (its ISCII read by ICU), apart from FONT elements
of the Indian face that wrap converted text alone, the hidden font fields
of forms, and, with --charset, the declaration it adds.  compare() checks
that; unwrapped() also says which converted text stands outside a FONT
element where one may stand.
"""
import difflib
import re
import subprocess
import unicodedata
import html5lib
import html5lib.constants
import html5lib.html5parser

FACE = "Noto Sans Devanagari"
SVG = "{http://www.w3.org/2000/svg}"
MATHML = "{http://www.w3.org/1998/Math/MathML}"

# html5lib 1.1 leaves the integration points of SVG and MathML out of the
# tree builder's "special" category, where the HTML standard (and the
# browsers that follow it) put them: an end tag inside one closes elements
# beyond it there.  The parser is given the standard's category.
html5lib.html5parser.specialElements = html5lib.constants.specialElements | {
    (html5lib.constants.namespaces["mathml"], name)
    for name in ("mi", "mo", "mn", "ms", "mtext", "annotation-xml")} | {
    (html5lib.constants.namespaces["svg"], name) for name in ("foreignObject", "desc", "title")}


# html5lib 1.1 reads text in a table as table text whatever the current
# element; the standard does so only where it is a table part, and else
# reads it as body text moved out of the table (re-opening formatting
# elements first, blanks too).
def _standard_table_text(method):
    def process(self, token):
        if self.tree.openElements[-1].name in ("table", "tbody", "tfoot", "thead", "tr"):
            return method(self, token)
        self.tree.insertFromTable = True
        getattr(self.parser.phases["inBody"], method.__name__)(token)
        self.tree.insertFromTable = False
    process.__name__ = method.__name__
    return process


# html5lib 1.1 lets an end tag of another name close an SVG or MathML
# element of its name (</title> the SVG title); the standard closes HTML
# elements only.
def _standard_end_tag_other(self, token):
    for node in self.tree.openElements[::-1]:
        if node.name == token["name"] and node.namespace == self.tree.defaultNamespace:
            self.tree.generateImpliedEndTags(exclude=token["name"])
            while self.tree.openElements.pop() != node:
                pass
            return
        if node.nameTuple in html5lib.html5parser.specialElements:
            return


html5lib.html5parser.getPhases(False)["inBody"].__dict__["endTagHandler"].default = \
    _standard_end_tag_other
# html5lib 1.1 puts blanks in a cell, a caption or after the body as they
# come; the standard reads them as body text there, re-opening formatting
# elements.
def _body_blanks(self, token):
    self.parser.phases["inBody"].processSpaceCharacters(token)


for _phase in ("inCell", "inCaption", "afterBody", "afterAfterBody"):
    html5lib.html5parser.getPhases(False)[_phase].processSpaceCharacters = _body_blanks

# html5lib 1.1 drops a token that the body's rules give back to be read
# again when they read it for a table (a second <BUTTON> in a table
# closes the first and is lost); the standard reads it again.
def _table_reads_again(process):
    def other(self, token):
        self.tree.insertFromTable = True
        again = getattr(self.parser.phases["inBody"], process)(token)
        self.tree.insertFromTable = False
        return again
    return other


# html5lib 1.1 ignores a doctype amid text in a table without ending the
# text there; the standard ends it (its blanks alone stay in the table).
def _table_text_ends(self, token):
    self.flushCharacters()
    self.parser.phase = self.originalPhase
    return token


html5lib.html5parser.getPhases(False)["inTableText"].processDoctype = _table_text_ends

_in_table = html5lib.html5parser.getPhases(False)["inTable"]
_in_table.__dict__["startTagHandler"].default = _table_reads_again("processStartTag")
_in_table.__dict__["endTagHandler"].default = _table_reads_again("processEndTag")
_in_table.processCharacters = _standard_table_text(_in_table.processCharacters)
_in_table.processSpaceCharacters = _standard_table_text(_in_table.processSpaceCharacters)


# Pages converted with a legacy table (glyph codes at bytes of their own,
# read as Latin-1) are compared by shape: element names, nesting,
# attribute names, comments (not their text); and their texts and values
# against what `sulvaro --text` makes of the page's, except in raw text
# elements and in SVG and MathML (CDATA sections), where a run may go out
# as it came.  Texts are converted together, between SEPARATOR, with
# stand-ins for the characters that are no ISCII text in them (U+FFFD for
# a NUL, U+00A0 from "&nbsp;"): glyphs must not hold those bytes.
SEPARATOR = b"\x1f\x1e\x1f"
STAND_INS = {"\ufffd": "\x1d", "\xa0": "\x1c"}
CONVERSION_BYTES = (0x1C, 0x1D, 0x1E, 0x1F)
RAW_TEXT = {"script", "style", "xmp", "iframe", "noembed", "noframes"}


def converted_texts(sulvaro, spec, texts):
    """`texts` (strings of bytes read as Latin-1) as `sulvaro --text`
    converts them."""
    def swap(text, pairs):
        for old, new in pairs:
            text = text.replace(old, new)
        return text
    joined = SEPARATOR.join(swap(t, STAND_INS.items()).encode("latin-1") for t in texts)
    out = subprocess.run([sulvaro, "--text", spec], input=joined, capture_output=True,
                         check=True).stdout
    back = [(new, old) for old, new in STAND_INS.items()]
    return [swap(t.decode("latin-1"), back) for t in out.split(SEPARATOR)]


def legacy_shape(sulvaro, spec, page):
    """The tree of `page` (bytes) as comparable items: comments emptied,
    texts left out where not compared, and, with `sulvaro` and `spec`,
    texts and values converted (for the tree a converted page should
    have)."""
    items = normalise(parse(page.decode("latin-1")), [])

    def compared_inside(tag, compared):
        return compared and tag not in RAW_TEXT and "}" not in tag

    texts = []

    def collect(items, compared):
        for item in items:
            if isinstance(item, str):
                if compared:
                    texts.append(item)
            elif item[0] != "#comment":
                tag, attributes, children = item
                texts.extend(v for _, v in attributes)
                collect(children, compared_inside(tag, compared))
    if sulvaro is not None:
        collect(items, True)
    converted = iter(converted_texts(sulvaro, spec, texts) if texts else texts)

    def rebuild(items, compared):
        out = []
        for item in items:
            if isinstance(item, str):
                text = nfc(next(converted)) if sulvaro and compared else item
                if compared and text:  # (a text whose runs have no glyphs is none)
                    out.append(text)
            elif item[0] == "#comment":
                out.append(("#comment", ""))
            else:
                tag, attributes, children = item
                if sulvaro is not None:
                    attributes = tuple((k, nfc(next(converted))) for k, _ in attributes)
                out.append((tag, attributes, tuple(
                    rebuild(children, compared_inside(tag, compared)))))
        return out
    return rebuild(items, True)


def to_iscii(unicode_bytes, keep_atr=False):
    iscii = subprocess.run(["uconv", "-f", "utf-8", "-t", "ISCII,version=0"],
                           input=unicode_bytes, capture_output=True, check=True).stdout
    return iscii if keep_atr else re.sub(rb"\xef[\x40-\x4b]", b"", iscii)


def icu_reading(iscii):
    return subprocess.run(["uconv", "-f", "ISCII,version=0", "-t", "utf-8"],
                          input=iscii, capture_output=True, check=True).stdout.decode()


def nfc(text):
    return unicodedata.normalize("NFC", text)


def parse(text):
    """The page's tree as html5lib builds it: minidom nodes (its etree
    builder loses nodes when the adoption agency moves them)."""
    return html5lib.parse(text, treebuilder="dom", namespaceHTMLElements=False)


def tag_of(node):
    """An element's name, "{namespace}name" outside HTML."""
    if node.namespaceURI in (None, "http://www.w3.org/1999/xhtml"):
        return node.tagName
    return "{%s}%s" % (node.namespaceURI, node.tagName)


def attributes_of(node):
    return {a.name: a.value for a in node.attributes.values()}


def is_added(node):
    """A hidden font field (an INPUT, or a TEXTAREA where an INPUT would
    re-open formatting elements), or a charset declaration, which
    --charset adds or rewrites (declarations are left out of both trees)."""
    tag, attributes = tag_of(node), attributes_of(node)
    if tag == "input":
        return (attributes.get("type", "").lower() == "hidden"
                and attributes.get("name") == "font" and attributes.get("value") == FACE)
    if tag == "textarea":
        text = "".join(child.data for child in node.childNodes
                       if child.nodeType == child.TEXT_NODE)
        return attributes == {"name": "font", "hidden": ""} and text == FACE
    return tag == "meta" and ("charset" in attributes or
                              attributes.get("http-equiv", "").lower() == "content-type")


def is_our_font(node):
    return tag_of(node) == "font" and attributes_of(node) == {"face": FACE}


def normalise(node, fonts):
    """The children of `node` as comparable items, our FONT elements
    unwrapped (and collected in `fonts`), added fields left out."""
    items = []

    def add_text(text):
        if items and isinstance(items[-1], str):
            items[-1] += text
        else:
            items.append(text)

    for child in node.childNodes:
        if child.nodeType == child.TEXT_NODE:
            add_text(child.data)
        elif child.nodeType == child.COMMENT_NODE:
            items.append(("#comment", nfc(child.data)))
        elif child.nodeType != child.ELEMENT_NODE:
            continue  # the doctype
        elif is_our_font(child):
            fonts.append((node, child))
            for item in normalise(child, fonts):
                add_text(item) if isinstance(item, str) else items.append(item)
        elif not is_added(child):
            attributes = tuple(sorted((nfc(k), nfc(v)) for k, v in attributes_of(child).items()))
            items.append((nfc(tag_of(child)), attributes, tuple(normalise(child, fonts))))
    return [nfc(item) if isinstance(item, str) else item for item in items]


def lines(items, depth=0):
    """Normalised items as indented lines, one a node."""
    out = []
    for item in items:
        if isinstance(item, str):
            out.append("  " * depth + repr(item))
        elif item[0] == "#comment":
            out.append("  " * depth + "<!--" + repr(item[1]) + "-->")
        else:
            tag, attributes, children = item
            out.append("  " * depth + f"<{tag}{''.join(f' {k}={v!r}' for k, v in attributes)}>")
            out.extend(lines(children, depth + 1))
    return out


def difference(got, expected):
    """Where two normalised trees differ, as a diff; None when they do not."""
    if got == expected:
        return None
    diff = difflib.unified_diff(lines(expected), lines(got), "expected", "got", n=2,
                                lineterm="")
    return "\n  ".join(list(diff)[:30])


def compare(output, iscii):
    """None when the tree of `output` (text) is the tree of the ISCII page
    `iscii`, as promised; else what differs.  Also returns the FONT
    elements found, as (parent, font) pairs."""
    fonts, expected_fonts = [], []
    got = normalise(parse(output), fonts)
    expected = normalise(parse(icu_reading(iscii)), expected_fonts)
    return difference(got, expected), fonts


# Where text gets no FONT element: raw text, form lists, templates, and
# SVG and MathML outside their HTML integration points.
NO_FONT = {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes",
           "plaintext", "select", "template", "frameset"}
INTEGRATION = {SVG + "foreignObject", SVG + "desc", SVG + "title", MATHML + "mi",
               MATHML + "mo", MATHML + "mn", MATHML + "ms", MATHML + "mtext"}


def has_converted(text):
    """Whether `text` holds Devanagari letters (the tests' converted text)."""
    return any("\u0900" <= c <= "\u097f" for c in text)


def unwrapped(output):
    """Converted texts of the output's tree that stand outside a FONT
    element of the Indian face where one may stand.  Text of a CDATA
    section in an integration point is such text, but no markup can go
    inside the section: it is not counted."""
    cdata = [nfc(t.replace("\r\n", "\n").replace("\r", "\n").replace("\0", "\ufffd"))
             for t in re.findall(r"<!\[CDATA\[(.*?)(?:\]\]>|$)", output, re.S)]
    found = []

    def visit(node, wrapped, blocked, html):
        tag = tag_of(node)
        wrapped = wrapped or is_our_font(node)
        blocked = blocked or tag in NO_FONT
        if tag.startswith((SVG, MATHML)):
            html = tag in INTEGRATION or (
                tag == MATHML + "annotation-xml" and
                attributes_of(node).get("encoding", "").lower() in ("text/html",
                                                                    "application/xhtml+xml"))
        for child in node.childNodes:
            if child.nodeType == child.ELEMENT_NODE:
                visit(child, wrapped, blocked, html)
            elif (child.nodeType == child.TEXT_NODE and html and not blocked and not wrapped
                  and has_converted(child.data)
                  and not any(nfc(child.data) in section for section in cdata)):
                found.append((tag, child.data))

    bodies = parse(output).getElementsByTagName("body")
    if bodies:
        visit(bodies[0], False, False, True)
    return found

# html5lib 1.1 clears the stack back to a table, table body or row context
# by names alone: an SVG or MathML element named "html" (or "tr"...) stops
# it.  The standard stops at HTML elements only.
def _clear_back_to(names):
    def clear(self):
        while not (self.tree.openElements[-1].name in names and
                   self.tree.openElements[-1].namespace == self.tree.defaultNamespace):
            self.tree.openElements.pop()
    return clear


_phases = html5lib.html5parser.getPhases(False)
_phases["inTable"].clearStackToTableContext = _clear_back_to(("table", "html"))
_phases["inTableBody"].clearStackToTableBodyContext = _clear_back_to(
    ("tbody", "tfoot", "thead", "html"))
_phases["inRow"].clearStackToTableRowContext = _clear_back_to(("tr", "html"))


# html5lib 1.1 ends a table cell or a caption at the first element of its
# name, SVG and MathML ones too (an SVG "td" in an integration point); the
# standard pops up to the HTML element.
def _pop_to_html(self, name):
    while True:
        node = self.tree.openElements.pop()
        if node.name == name and node.namespace == self.tree.defaultNamespace:
            return


def _end_table_cell(self, token):
    if not self.tree.elementInScope(token["name"], variant="table"):
        return
    self.tree.generateImpliedEndTags(token["name"])
    _pop_to_html(self, token["name"])
    self.tree.clearActiveFormattingElements()
    self.parser.phase = self.parser.phases["inRow"]


_phases["inCell"].endTagTableCell = _end_table_cell
for _name in ("td", "th"):
    _phases["inCell"].__dict__["endTagHandler"][_name] = _end_table_cell


# html5lib 1.1 reads an end tag of BR or P in SVG or MathML content as any
# other end tag there; the standard (and Chromium) first pops the foreign
# elements up to an HTML element or an integration point, then reads it
# by the rules of the insertion mode: </br> leaves MathML for a <br> in
# the body.
_foreign = _phases["inForeignContent"]
_foreign_end_tag = _foreign.processEndTag


def _foreign_end_tag_br_p(self, token):
    if token["name"] not in ("br", "p"):
        return _foreign_end_tag(self, token)
    while True:
        node = self.tree.openElements[-1]
        if (node.namespace == self.tree.defaultNamespace or
                self.parser.isHTMLIntegrationPoint(node) or
                self.parser.isMathMLTextIntegrationPoint(node)):
            # (By the insertion mode's rules: at an integration point the
            # dispatcher would hand an end tag back here.)
            return self.parser.phase.processEndTag(token)
        self.tree.openElements.pop()


_foreign.processEndTag = _foreign_end_tag_br_p


def _end_caption(self, token):
    if self.ignoreEndTagCaption():
        return
    self.tree.generateImpliedEndTags()
    _pop_to_html(self, "caption")
    self.tree.clearActiveFormattingElements()
    self.parser.phase = self.parser.phases["inTable"]


_phases["inCaption"].endTagCaption = _end_caption
_phases["inCaption"].__dict__["endTagHandler"]["caption"] = _end_caption


# html5lib 1.1 follows an old adoption agency: its inner loop stops after
# three elements between the formatting element and the furthest block,
# leaving the others open where the standard (and Chromium) goes on up to
# the formatting element, ending the elements that are not formatting ones
# and, past the third, dropping formatting ones from the list.  It also
# lacks the first step: an end tag of the current node that the list does
# not hold pops it.
def _adoption_agency(self, token):
    tree = self.tree
    name = token["name"]
    current = tree.openElements[-1]
    if (current.name == name and current.namespace == tree.defaultNamespace and
            current not in tree.activeFormattingElements):
        tree.openElements.pop()
        return
    for _ in range(8):
        element = tree.elementInActiveFormattingElements(name)
        if not element:
            return self.endTagOther(token)
        if element not in tree.openElements:
            tree.activeFormattingElements.remove(element)
            return
        if not tree.elementInScope(element):
            return
        at = tree.openElements.index(element)
        furthest = next((node for node in tree.openElements[at + 1:]
                         if node.nameTuple in html5lib.html5parser.specialElements), None)
        if furthest is None:
            while tree.openElements.pop() is not element:
                pass
            tree.activeFormattingElements.remove(element)
            return
        common_ancestor = tree.openElements[at - 1]
        bookmark = tree.activeFormattingElements.index(element)
        node = last_node = furthest
        index = tree.openElements.index(furthest)
        counter = 0
        while True:
            counter += 1
            index -= 1
            node = tree.openElements[index]
            if node is element:
                break
            if counter > 3 and node in tree.activeFormattingElements:
                if tree.activeFormattingElements.index(node) < bookmark:
                    bookmark -= 1
                tree.activeFormattingElements.remove(node)
            if node not in tree.activeFormattingElements:
                del tree.openElements[index]
                continue
            clone = node.cloneNode()
            tree.activeFormattingElements[tree.activeFormattingElements.index(node)] = clone
            tree.openElements[index] = clone
            node = clone
            if last_node is furthest:
                bookmark = tree.activeFormattingElements.index(node) + 1
            if last_node.parent:
                last_node.parent.removeChild(last_node)
            node.appendChild(last_node)
            last_node = node
        if last_node.parent:
            last_node.parent.removeChild(last_node)
        if common_ancestor.name in ("table", "tbody", "tfoot", "thead", "tr"):
            parent, before = tree.getTableMisnestedNodePosition()
            parent.insertBefore(last_node, before)
        else:
            common_ancestor.appendChild(last_node)
        clone = element.cloneNode()
        furthest.reparentChildren(clone)
        furthest.appendChild(clone)
        tree.activeFormattingElements.insert(bookmark, clone)
        tree.activeFormattingElements.remove(element)
        tree.openElements.remove(element)
        tree.openElements.insert(tree.openElements.index(furthest) + 1, clone)


_in_body = _phases["inBody"]
_in_body.endTagFormatting = _adoption_agency
for _name, _handler in list(_in_body.__dict__["endTagHandler"].items()):
    if getattr(_handler, "__name__", "") == "endTagFormatting":
        _in_body.__dict__["endTagHandler"][_name] = _adoption_agency


# html5lib 1.1 reads the content of a TEXTAREA by the body's rules,
# re-opening formatting elements inside it; the standard reads it in the
# "text" insertion mode, as TITLE's, re-opening none.
def _start_tag_textarea(self, token):
    self.tree.insertElement(token)
    self.parser.tokenizer.state = self.parser.tokenizer.rcdataState
    self.parser.framesetOK = False
    self.parser.drop_textarea_newline = True
    self.parser.originalPhase = self.parser.phase
    self.parser.phase = self.parser.phases["text"]


def _text_characters(self, token):
    data = token["data"]
    if getattr(self.parser, "drop_textarea_newline", False):
        self.parser.drop_textarea_newline = False
        if data.startswith("\n") and self.tree.openElements[-1].name == "textarea":
            data = data[1:]
    if data:
        self.tree.insertText(data)


_in_body.startTagTextarea = _start_tag_textarea
_in_body.__dict__["startTagHandler"]["textarea"] = _start_tag_textarea
_phases["text"].processCharacters = _text_characters
_phases["text"].processSpaceCharacters = _text_characters
