// The extension of the Python module `sulvaro` (python/sulvaro/__init__.py
// is its front): the converter, and the ISCII decoder with Python's error
// handlers.  Conversions and long decodings release the GIL.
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
// a script that does not exist.  The module's front makes it sulvaro.Error.
PyObject* g_error = nullptr;

// The message's bytes, which may hold a path's, go to Python as a path's
// would (undecodable bytes as surrogates).
[[noreturn]] void raise_error(const std::string& message) {
  PyObject* text = PyUnicode_DecodeUTF8(
      message.data(), static_cast<Py_ssize_t>(message.size()), "surrogateescape");
  if (text == nullptr) throw py::error_already_set();
  PyErr_SetObject(g_error, text);
  Py_DECREF(text);
  throw py::error_already_set();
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
    if (!converter_.ok()) raise_error(converter_.error());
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

}  // namespace

PYBIND11_MODULE(_sulvaro, m) {
  m.doc() = "The extension of the sulvaro module; use the module itself.";
  m.attr("__version__") = sulvaro::version();
  g_error = PyErr_NewException("sulvaro._sulvaro.Error", PyExc_Exception, nullptr);
  m.attr("Error") = py::handle(g_error);
  m.def("charset_names", &sulvaro::charset_names);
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
}
