// ziwei._ziwei, the compiled part of the Python module: a chart from the
// options of one request, and the columns of a frame from a table of
// requests. Both read the options as `ziwei-cli chart --batch` reads a line
// and compute as it computes; the package's Python part builds the pandas
// frame from the columns.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_line.h"
#include "cli/chart_command.h"
#include "core/chart_files.h"
#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "python/chart_frame.h"
#include "python/request_line.h"

namespace py = pybind11;

namespace ziwei::python {

namespace {

// A request that cannot be charted, raised in Python as ziwei.Error (a
// ValueError) with the message ziwei-cli gives.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// NumPy's bool scalar, by its type's name: the module need not import
// NumPy to tell it.
bool IsNumpyBool(py::handle value) { return std::string_view(Py_TYPE(value.ptr())->tp_name) == "numpy.bool_"; }

// How a value gives an option: not at all (None, NaN, a flag that is
// False), as the option's word, or as a problem. A string's word is its own
// UTF-8 text, which lives as long as the string; any other word, and a
// problem, is written into `owned`.
RequestCell ReadOptionValue(py::handle value, const RequestKeyword& keyword, std::deque<std::string>& owned)
{
    const auto word = [&](std::string text) {
        return RequestCell{CellKind::Word, owned.emplace_back(std::move(text))};
    };
    const auto problem = [&](std::string message) {
        return RequestCell{CellKind::Problem, owned.emplace_back(keyword.Keyword + " " + message)};
    };
    PyObject* object = value.ptr();
    if (value.is_none()) return {};
    if (PyFloat_Check(object)) {
        const double number = PyFloat_AsDouble(object);
        if (std::isnan(number)) return {};
        // A whole number held as a float (a column with gaps becomes one) is
        // written as the whole number it is: 5.0 is --hour-item 5.
        if (!keyword.Flag && number == std::trunc(number) && std::fabs(number) < 1e15)
            return word(std::to_string(static_cast<long long>(number)));
    }
    if (keyword.Flag) {
        if (PyBool_Check(object) || IsNumpyBool(value))
            return {PyObject_IsTrue(object) == 1 ? CellKind::Word : CellKind::Absent, {}};
        return problem("takes True or False, not " + std::string(py::str(py::repr(value))));
    }
    if (PyUnicode_Check(object)) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(object, &size);
        if (text == nullptr) {
            PyErr_Clear();
            return problem("holds characters that are not text (lone surrogates)");
        }
        return {CellKind::Word, std::string_view(text, static_cast<std::size_t>(size))};
    }
    // Whole numbers, dates and anything else as Python writes them.
    return word(py::str(value));
}

// A computed chart: its job, and its JSON document as ziwei-cli writes it.
class ComputedChart {
public:
    ComputedChart(cli::ChartJob job, std::string json) : job_(std::move(job)), json_(std::move(json)) {}

    const std::string& Json() const { return json_; }

    // The text file's content, as `ziwei-cli chart --format text` writes it
    // to standard output.
    std::string Text() const { return Written(cli::OutputFormat::Text); }

    // The reading sheet, as `ziwei-cli chart --format sheet` writes it to
    // standard output.
    std::string Sheet() const { return Written(cli::OutputFormat::Sheet); }

private:
    // The chart in another of the command line's formats, in UTF-8, as it
    // goes to standard output.
    std::string Written(cli::OutputFormat format) const
    {
        cli::ChartJob job = job_;
        job.Format = format;
        job.Encoding = FileEncoding::Utf8;
        job.BatchLine = false;
        const auto chart = std::make_unique<TChart>();
        TChartTexts texts;
        cli::ComputeChartJob(job, *chart, texts);
        std::string out;
        cli::AppendChartOutput(job, *chart, texts, out);
        return out;
    }

    cli::ChartJob job_;
    std::string json_;
};

ComputedChart Cast(const py::dict& options)
{
    std::string line;
    std::deque<std::string> owned;
    for (const auto& [key, value] : options) {
        const std::string keyword = py::str(key);
        const RequestKeyword* option = FindRequestKeyword(keyword);
        if (option == nullptr) throw py::type_error("chart(): " + UnknownKeywordMessage(keyword));
        const RequestCell read = ReadOptionValue(value, *option, owned);
        if (read.Kind == CellKind::Problem) throw RequestError(std::string(read.Text));
        if (read.Kind == CellKind::Word) AppendRequestWord(line, *option, read.Text);
    }
    cli::BatchLineParser parser;
    const auto chart = std::make_unique<TChart>();
    TChartTexts texts;
    std::optional<cli::ChartJob> job;
    std::string json;
    const std::optional<std::string> refusal = cli::RequestRefusal([&] {
        job = ReadRequestLine(parser, line);
        cli::ComputeChartJob(*job, *chart, texts);
        cli::AppendChartOutput(*job, *chart, texts, json);
    });
    if (refusal) throw RequestError(*refusal);
    if (!json.empty() && json.back() == '\n') json.pop_back();
    return ComputedChart(*std::move(job), std::move(json));
}

// The requests of a frame from its columns: each a request option's name,
// its values (a NumPy array of objects, which the caller keeps alive while
// the frame is built) and where they are missing.
std::vector<RequestColumn> FrameRequests(const py::list& columns, std::size_t rows)
{
    std::vector<RequestColumn> requests;
    requests.reserve(columns.size());
    for (const py::handle entry : columns) {
        const auto column = entry.cast<py::tuple>();
        const std::string name = py::str(column[0]);
        const RequestKeyword* option = FindRequestKeyword(name);
        if (option == nullptr) throw RequestError("column " + UnknownKeywordMessage(name));
        const auto values = column[1].cast<py::array>();
        const auto missing = column[2].cast<py::array_t<bool, py::array::c_style | py::array::forcecast>>();
        if (values.dtype().kind() != 'O' || values.ndim() != 1 || static_cast<std::size_t>(values.size()) != rows ||
            static_cast<std::size_t>(missing.size()) != rows)
            throw std::invalid_argument("frame columns are one-dimensional arrays of objects, one value per request");
        if (rows > 0 && values.strides(0) != static_cast<py::ssize_t>(sizeof(PyObject*)))
            throw std::invalid_argument("frame columns are contiguous arrays");
        const auto* objects = static_cast<PyObject* const*>(values.data());
        const bool* gaps = missing.data();
        RequestColumn& read = requests.emplace_back();
        read.Option = option;
        read.Cells.resize(rows);
        for (std::size_t row = 0; row < rows; ++row)
            if (!gaps[row]) read.Cells[row] = ReadOptionValue(objects[row], *option, read.Owned);
    }
    return requests;
}

// A NumPy array of `type` over `values`, which lie in the memory `owner` holds.
template <class T>
py::array ArrayOver(std::span<T> values, const py::dtype& type, const py::capsule& owner)
{
    return py::array(type, {static_cast<py::ssize_t>(values.size())}, {static_cast<py::ssize_t>(sizeof(T))},
                     values.data(), owner);
}

std::string_view KindName(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Category: return "category";
    case ColumnKind::Integer: return "integer";
    case ColumnKind::Flag: return "flag";
    case ColumnKind::Date: return "date";
    }
    return "";
}

// The frame's columns for the Python part: a dict of "columns" (name, kind,
// values, missing, categories, integer type), "requests" (the request of
// each row) and "refusals" (request, row, column, message).
py::dict Frame(const py::list& columns, std::size_t rows, unsigned threads, bool longShape)
{
    if (threads < 1) throw std::invalid_argument("threads must be 1 or more");
    const std::vector<RequestColumn> requests = FrameRequests(columns, rows);
    ChartFrame frame;
    {
        py::gil_scoped_release released;
        frame = BuildChartFrame(requests, rows, longShape ? FrameShape::Long : FrameShape::Wide, threads);
    }
    // The arrays share the frame's memory, which is freed with the last of them.
    const py::capsule memory(frame.Memory.get(), [](void* held) { FreeRowMemory{}(static_cast<std::byte*>(held)); });
    frame.Memory.release();  // the capsule holds it now
    const py::dtype codes = py::dtype::of<std::int32_t>(), flags = py::dtype::of<bool>();
    py::list out;
    for (const FrameColumn& column : frame.Columns) {
        py::object missing = py::none();
        if (column.Kind != ColumnKind::Category) missing = ArrayOver(column.Missing, flags, memory);
        out.append(py::make_tuple(column.Name, KindName(column.Kind), ArrayOver(column.Values, codes, memory), missing,
                                  column.Names, column.IntegerType));
    }
    py::list refusals;
    for (const FrameRefusal& r : frame.Refusals) refusals.append(py::make_tuple(r.Request, r.Row, r.Column, r.Message));
    py::dict result;
    result["columns"] = out;
    result["requests"] = ArrayOver(frame.Requests, codes, memory);
    result["refusals"] = refusals;
    return result;
}

std::vector<std::string> KeywordNames()
{
    std::vector<std::string> names;
    for (const RequestKeyword& k : RequestKeywords()) names.push_back(k.Keyword);
    return names;
}

}  // namespace

}  // namespace ziwei::python

PYBIND11_MODULE(_ziwei, m)
{
    using namespace ziwei::python;
    m.doc() = "The compiled part of ziwei: charts from request options, and frame columns from tables of requests.";
    py::register_exception<RequestError>(m, "Error", PyExc_ValueError);
    py::class_<ComputedChart>(m, "ComputedChart")
        .def("json", &ComputedChart::Json, "The chart's JSON document, as ziwei-cli writes it (without its line feed).")
        .def("text", &ComputedChart::Text, "The chart's text file, as ziwei-cli writes it to standard output.")
        .def("sheet", &ComputedChart::Sheet, "The chart's reading sheet, as ziwei-cli writes it to standard output.");
    m.def("cast", &Cast, py::arg("options"), "The chart of one request given as a dict of request options.");
    m.def("frame", &Frame, py::arg("columns"), py::arg("rows"), py::arg("threads"), py::arg("long"),
          "The columns of a frame of charts, from (name, values, missing) request columns.");
    m.def("keywords", &KeywordNames, "The request options, as keywords.");
}
