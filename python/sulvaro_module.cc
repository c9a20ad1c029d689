// The extension of the Python module `sulvaro` (python/sulvaro/__init__.py
// is its front): the converter, and the ISCII decoder and encoder with
// Python's error handlers.  Conversions and long decodings release the GIL.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sulvaro/sulvaro.h"

namespace py = pybind11;

namespace {

// Raised for what the command line reports: a file that cannot be loaded,
// a script that does not exist.  Its arguments are the message, the kind
// ("usage", "file" or "other"), the errno value and the file; the
// module's front raises ValueError, OSError or sulvaro.Error from them.
PyObject* g_error = nullptr;

// Bytes that may hold a path's go to Python as a path's would
// (undecodable bytes as surrogates).
py::str path_text(const std::string& bytes) {
  PyObject* text = PyUnicode_DecodeUTF8(
      bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "surrogateescape");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

[[noreturn]] void raise_error(const std::string& message, const char* kind = "usage",
                              int error_number = 0, const std::string& file = "") {
  py::tuple args =
      py::make_tuple(path_text(message), kind, error_number, path_text(file));
  PyErr_SetObject(g_error, args.ptr());
  throw py::error_already_set();
}

[[noreturn]] void raise_error(const sulvaro::Converter& converter) {
  using Kind = sulvaro::Converter::ErrorKind;
  const Kind kind = converter.error_kind();
  raise_error(converter.error(),
              kind == Kind::kUsage  ? "usage"
              : kind == Kind::kFile ? "file"
                                    : "other",
              converter.error_number(), converter.error_file());
}

sulvaro::Options make_options(bool html, bool text,
                              const std::optional<std::string>& script,
                              const std::optional<std::string>& charset) {
  sulvaro::Options options;
  options.html = html;
  options.text = text;
  options.script = script.value_or("");
  options.charset = charset.value_or("");
  return options;
}

// A converter for Python: one call at a time on it, from any thread.
class PyConverter {
 public:
  PyConverter(const std::optional<std::string>& fontspec, bool html, bool text,
              const std::optional<std::string>& script,
              const std::optional<std::string>& charset)
      : converter_(make(fontspec, make_options(html, text, script, charset))) {
    if (!converter_.ok()) raise_error(converter_);
  }

  py::bytes convert(std::string_view page) {
    std::string out;
    {
      py::gil_scoped_release release;
      std::lock_guard lock(mutex_);
      out = converter_.convert(page);
    }
    return py::bytes(out);
  }

  py::bytes feed(std::string_view bytes) {
    std::string out;
    {
      py::gil_scoped_release release;
      std::lock_guard lock(mutex_);
      converter_.feed(bytes, out);
    }
    return py::bytes(out);
  }

  py::bytes finish() {
    std::string out;
    {
      py::gil_scoped_release release;
      std::lock_guard lock(mutex_);
      converter_.finish(out);
    }
    return py::bytes(out);
  }

 private:
  static sulvaro::Converter make(const std::optional<std::string>& fontspec,
                                 const sulvaro::Options& options) {
    return fontspec ? sulvaro::Converter(*fontspec, options)
                    : sulvaro::Converter::unicode(options);
  }

  std::mutex mutex_;
  sulvaro::Converter converter_;
};

// The text of `utf8`, whose surrogates (from handlers such as
// surrogateescape) were written as UTF-8 would write them.
py::str text_of(const std::string& utf8) {
  PyObject* text = PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()),
                                        "surrogatepass");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// An ISCII decoder for Python's codecs: the decoder and the codec's name.
class PyDecoder {
 public:
  PyDecoder(const std::string& encoding, const std::string& script)
      : encoding_(encoding), decoder_(script) {
    if (!decoder_.ok()) raise_error(decoder_.error());
  }

  // Decodes `input`, handing the bytes that are not ISCII text to the
  // error handler `errors`.
  py::str decode(const py::bytes& input, bool final, const std::string& errors) {
    const std::string_view bytes = input;
    std::string out;
    out.reserve(bytes.size() * 3);  // a letter of one byte is three of UTF-8
    sulvaro::DecodeError error;
    size_t pos = 0;
    for (;;) {
      bool done;
      {
        py::gil_scoped_release release;
        done = decoder_.decode(bytes.substr(pos), final, out, error);
      }
      if (done) break;
      // The bytes at fault: this call's, or one left from an earlier call.
      const bool earlier = error.start == error.end;
      const size_t start = earlier ? 0 : pos + error.start;
      const size_t end = earlier ? error.bytes.size() : pos + error.end;
      const size_t resume = earlier ? bytes.size() : end;
      if (errors == "replace") {
        out += "\uFFFD";
        pos = resume;
      } else if (errors == "ignore") {
        pos = resume;
      } else {
        py::object object = earlier ? py::bytes(error.bytes) : input;
        py::object exception = py::handle(PyExc_UnicodeDecodeError)(
            encoding_, object, start, end, error.reason);
        if (errors == "strict") {
          PyErr_SetObject(PyExc_UnicodeDecodeError, exception.ptr());
          throw py::error_already_set();
        }
        py::tuple handled =
            py::module_::import("codecs").attr("lookup_error")(errors)(exception);
        out += std::string(py::str(handled[0])
                               .attr("encode")("utf-8", "surrogatepass")
                               .cast<std::string>());
        const auto next = handled[1].cast<Py_ssize_t>();
        if (earlier) {
          pos = resume;
        } else {
          // As CPython's codecs: a position from the end counts back, and
          // one outside the input is an IndexError.
          const auto size = static_cast<Py_ssize_t>(bytes.size());
          const Py_ssize_t at = next < 0 ? size + next : next;
          if (at < 0 || at > size) {
            PyErr_Format(PyExc_IndexError,
                         "position %zd from error handler out of bounds", next);
            throw py::error_already_set();
          }
          pos = static_cast<size_t>(at);
        }
      }
      if (pos >= bytes.size() && !final) break;
    }
    return text_of(out);
  }

  void reset() { decoder_.reset(); }
  uint32_t state() const { return decoder_.state(); }
  bool set_state(uint32_t state) { return decoder_.set_state(state); }

 private:
  std::string encoding_;
  sulvaro::Decoder decoder_;
};

// The character index of byte offsets in UTF-8 text, counted on from the
// last offset asked for (a Python error handler may send it back).
class CharacterCount {
 public:
  explicit CharacterCount(std::string_view text) : text_(text) {}

  Py_ssize_t index_of(size_t offset) {
    if (offset < offset_) offset_ = index_ = 0;
    for (; offset_ < offset; ++offset_)
      if ((static_cast<unsigned char>(text_[offset_]) & 0xC0) != 0x80) ++index_;
    return index_;
  }

  size_t offset_of(Py_ssize_t index) {
    if (index < index_) offset_ = index_ = 0;
    while (index_ < index) {
      ++offset_;
      while (offset_ < text_.size() &&
             (static_cast<unsigned char>(text_[offset_]) & 0xC0) == 0x80)
        ++offset_;
      ++index_;
    }
    return offset_;
  }

 private:
  std::string_view text_;
  size_t offset_ = 0;
  Py_ssize_t index_ = 0;
};

// Whether a lone surrogate (which Python text may hold, and which comes
// here as UTF-8 would write it) starts at `at`.
bool surrogate_at(std::string_view text, size_t at) {
  return at + 3 <= text.size() && static_cast<unsigned char>(text[at]) == 0xED &&
         static_cast<unsigned char>(text[at + 1]) >= 0xA0;
}

// An ISCII encoder for Python's codecs: the encoder and the codec's name.
class PyEncoder {
 public:
  PyEncoder(const std::string& encoding, const std::string& script)
      : encoding_(encoding), encoder_(script) {
    if (!encoder_.ok()) raise_error(encoder_.error());
  }

  // Encodes `input`, handing what ISCII cannot carry to the error handler
  // `errors`.
  py::bytes encode(const py::str& input, bool final, const std::string& errors) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(input.ptr(), &size);
    std::string with_surrogates;
    if (data == nullptr) {
      PyErr_Clear();
      with_surrogates =
          input.attr("encode")("utf-8", "surrogatepass").cast<std::string>();
      data = with_surrogates.data();
      size = static_cast<Py_ssize_t>(with_surrogates.size());
    }
    const std::string_view text(data, static_cast<size_t>(size));
    CharacterCount count(text);
    std::string out;
    sulvaro::EncodeError error;
    size_t pos = 0;
    for (;;) {
      bool done;
      {
        py::gil_scoped_release release;
        done = encoder_.encode(text.substr(pos), final, out, error);
      }
      if (done) break;
      Fault fault{pos + error.start, pos + error.end, error.reason};
      if (error.held == 0 && surrogate_at(text, fault.start)) {
        fault.end = fault.start + 3;
        fault.reason = "surrogates not allowed";
      }
      pos = error.held > 0 ? fault.end : handle(input, count, fault, errors, out);
      if (error.held > 0) handle_held(error, errors, out);
      if (pos >= text.size() && !final) break;
    }
    return py::bytes(out);
  }

  void reset() { encoder_.reset(); }
  uint64_t state() const { return encoder_.state(); }
  bool set_state(uint64_t state) { return encoder_.set_state(state); }

 private:
  struct Fault {
    size_t start, end;
    std::string reason;
  };

  py::object exception(const py::object& object, Py_ssize_t start, Py_ssize_t end,
                       const std::string& reason) {
    return py::handle(PyExc_UnicodeEncodeError)(encoding_, object, start, end, reason);
  }

  [[noreturn]] static void raise(const py::object& exception) {
    PyErr_SetObject(PyExc_UnicodeEncodeError, exception.ptr());
    throw py::error_already_set();
  }

  // Writes what the handler `errors` gives for the text at fault: bytes
  // as they are, text encoded (it must be text ISCII carries).
  void write_replacement(const py::handle& replacement, const py::object& exception,
                         std::string& out) {
    if (PyBytes_Check(replacement.ptr())) {
      out += replacement.cast<std::string>();
      return;
    }
    sulvaro::EncodeError ignored;
    if (!encoder_.encode(py::str(replacement).cast<std::string>(), false, out, ignored))
      raise(exception);
  }

  // The fault [start, end) of this call's text: handled, and where to go
  // on.
  size_t handle(const py::str& input, CharacterCount& count, const Fault& fault,
                const std::string& errors, std::string& out) {
    if (errors == "ignore") return fault.end;
    if (errors == "replace") {
      out += '?';
      return fault.end;
    }
    const Py_ssize_t start = count.index_of(fault.start), end = count.index_of(fault.end);
    py::object raised = exception(input, start, end, fault.reason);
    if (errors == "strict") raise(raised);
    py::tuple handled =
        py::module_::import("codecs").attr("lookup_error")(errors)(raised);
    write_replacement(handled[0], raised, out);
    // As CPython's codecs: a position from the end counts back, and one
    // outside the text is an IndexError.
    const auto next = handled[1].cast<Py_ssize_t>();
    const auto size = static_cast<Py_ssize_t>(py::len(input));
    const Py_ssize_t at = next < 0 ? size + next : next;
    if (at < 0 || at > size) {
      PyErr_Format(PyExc_IndexError, "position %zd from error handler out of bounds",
                   next);
      throw py::error_already_set();
    }
    return count.offset_of(at);
  }

  // A fault of text given in an earlier call (an ADDAK that waited):
  // handled on its own text.
  void handle_held(const sulvaro::EncodeError& error, const std::string& errors,
                   std::string& out) {
    if (errors == "ignore") return;
    if (errors == "replace") {
      out += '?';
      return;
    }
    py::str held = text_of(error.bytes);
    py::object raised =
        exception(held, 0, static_cast<Py_ssize_t>(py::len(held)), error.reason);
    if (errors == "strict") raise(raised);
    py::tuple handled =
        py::module_::import("codecs").attr("lookup_error")(errors)(raised);
    write_replacement(handled[0], raised, out);
  }

  std::string encoding_;
  sulvaro::Encoder encoder_;
};

}  // namespace

PYBIND11_MODULE(_sulvaro, m) {
  m.doc() = "The extension of the sulvaro module; use the module itself.";
  m.attr("__version__") = sulvaro::version();
  g_error = PyErr_NewException("sulvaro._sulvaro.Error", PyExc_Exception, nullptr);
  m.attr("Error") = py::handle(g_error);
  m.def("charset_names", &sulvaro::charset_names);
  m.def("charset_name", &sulvaro::charset_name, py::arg("script"));
  py::class_<PyConverter>(m, "Converter")
      .def(py::init<const std::optional<std::string>&, bool, bool,
                    const std::optional<std::string>&,
                    const std::optional<std::string>&>(),
           py::arg("fontspec") = py::none(), py::kw_only(), py::arg("html") = true,
           py::arg("text") = false, py::arg("script") = py::none(),
           py::arg("charset") = py::none())
      .def("convert", &PyConverter::convert, py::arg("page"))
      .def("feed", &PyConverter::feed, py::arg("data"))
      .def("finish", &PyConverter::finish);
  py::class_<PyDecoder>(m, "Decoder")
      .def(py::init<const std::string&, const std::string&>(), py::arg("encoding"),
           py::arg("script"))
      .def("decode", &PyDecoder::decode, py::arg("input"), py::arg("final"),
           py::arg("errors"))
      .def("reset", &PyDecoder::reset)
      .def("state", &PyDecoder::state)
      .def("set_state", &PyDecoder::set_state, py::arg("state"));
  py::class_<PyEncoder>(m, "Encoder")
      .def(py::init<const std::string&, const std::string&>(), py::arg("encoding"),
           py::arg("script"))
      .def("encode", &PyEncoder::encode, py::arg("input"), py::arg("final"),
           py::arg("errors"))
      .def("reset", &PyEncoder::reset)
      .def("state", &PyEncoder::state)
      .def("set_state", &PyEncoder::set_state, py::arg("state"));
}
