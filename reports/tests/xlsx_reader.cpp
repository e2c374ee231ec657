// The test reader of .xlsx workbooks: unzip for the parts, pugixml for their XML.
#include "reports/tests/xlsx_reader.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace lyro::testing {
namespace {

// A workbook unpacked once (one unzip for all its parts rather than one per part) into a folder
// of its own, removed with it.
class Workbook {
  public:
    explicit Workbook(const std::string& path) : path_(path) {
        std::string folder = (std::filesystem::temp_directory_path() / "xlsx.XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable buffer.
        if (!::mkdtemp(folder.data())) throw std::runtime_error("no folder to unpack " + path);
        folder_ = folder;
        const std::string command =
            "unzip -qq -o '" + path + "' -d '" + folder_.string() + "' >/dev/null 2>&1";
        // A result of -1 means that no process could be started. Other statuses, such as unzip's
        // for a file that is no zip, pass here and show later as an empty Part.
        if (std::system(command.c_str()) == -1) throw std::runtime_error("unzip cannot run");
    }
    // Not copyable, because each object removes its folder and a copy would take it away from the
    // other.
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The part's bytes; empty when the workbook has no such part (or is no zip file).
    std::string Part(const std::string& part) const {
        // A missing file leaves the stream unopened, and the iterators then give an empty string
        // without raising anything.
        std::ifstream in(folder_ / part, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    pugi::xml_document Parse(const std::string& part) const {
        pugi::xml_document doc;
        const std::string xml = Part(part);
        // Missing, empty and malformed parts all raise here, so callers can walk the document at
        // once. load_string copies the text, which lets the document outlive xml.
        if (xml.empty() || !doc.load_string(xml.c_str()))
            throw std::runtime_error("no part " + part + " in " + path_);
        return doc;
    }

  private:
    std::string path_;
    std::filesystem::path folder_;
};

// The format code of each cell style index.
std::vector<std::string> StyleFormats(const Workbook& workbook) {
    const pugi::xml_document styles = workbook.Parse("xl/styles.xml");
    // These two ids are built into the format and need no numFmt entry in the file, so they are
    // put in beforehand.
    std::map<int, std::string> codes = {{0, "General"}, {49, "@"}};
    for (auto f : styles.child("styleSheet").child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    std::vector<std::string> out;
    // A cell refers to its style by the position in cellXfs, so each xf must add exactly one
    // entry, even when its format is unknown. Id 14 without an entry gives "numFmt 14".
    for (auto xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        out.push_back(codes.count(id) ? codes[id] : "numFmt " + std::to_string(id));
    }
    return out;
}

}  // namespace

std::string CellRef(int row, int col) {
    std::string letters;
    // Column letters have no zero digit, hence the c - 1 in both places. Column 28 gives 27 % 26 =
    // 1, "B", then 27 / 26 = 1, "A", so "AB"; column 26 gives "Z" and stops.
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

std::map<std::string, OpenpyxlCell> ReadXlsxWithOpenpyxl(const std::string& path) {
    // One line per cell: reference, kind, format, value, separated by tabs; texts with their
    // backslashes, tabs and line breaks escaped.
    static const char* const kScript = R"(
import sys, datetime, openpyxl
from openpyxl.utils.datetime import to_excel
def esc(t):
    return t.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')
try:
    wb = openpyxl.load_workbook(sys.argv[1])
except Exception as e:
    print('ERROR\t' + esc(type(e).__name__ + ': ' + str(e)))
    sys.exit(0)
ws = wb.worksheets[0]
for row in ws.iter_rows():
    for c in row:
        v = c.value
        if v is None and c.number_format == 'General':
            continue
        if isinstance(v, (datetime.datetime, datetime.date)):
            kind, text = 'date', repr(float(to_excel(v)))
        elif isinstance(v, bool) or v is None:
            kind, text = type(v).__name__, ''
        elif isinstance(v, (int, float)):
            kind, text = type(v).__name__, repr(v)
        else:
            kind, text = 'str', esc(str(v))
        print('\t'.join([c.coordinate, kind, c.number_format, text]))
)";
    const std::string scriptPath = path + ".read.py";
    {
        // The inner block closes the file, and so flushes it, before Python reads it.
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(scriptPath.c_str(), "w"), std::fclose);
        if (!f) throw std::runtime_error("cannot write " + scriptPath);
        std::fputs(kScript, f.get());
    }
    // The system's Python, which python3-openpyxl serves (a python3 earlier on the PATH may
    // lack the module).
    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // The error output joins the normal output, so a Python traceback ends up in the exception
    // raised for a malformed line.
    const std::string command = std::string(python) + " '" + scriptPath + "' '" + path + "' 2>&1";
    std::string out;
    {
        // Leaving this block runs pclose, which waits for Python to end; the script is removed
        // after that.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        if (!pipe) throw std::runtime_error("python3 cannot run");
        char buf[4096];
        // A chunk may end in the middle of a line, so the output is gathered whole before it is
        // split.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;)
            out.append(buf, n);
    }
    std::remove(scriptPath.c_str());
    std::map<std::string, OpenpyxlCell> cells;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        // The test is <= so that an empty last field counts: an empty cell with format "@" ends
        // its line in a tab and still gives four fields.
        for (std::size_t p = 0, q; p <= line.size(); p = q + 1) {
            q = line.find('\t', p);
            if (q == std::string::npos) q = line.size();
            fields.push_back(line.substr(p, q - p));
        }
        if (fields.size() == 2 && fields[0] == "ERROR")
            throw std::runtime_error("openpyxl refuses " + path + ": " + fields[1]);
        if (fields.size() != 4) throw std::runtime_error("openpyxl: " + out);
        std::string value;
        // Undoes the script's esc from left to right, taking a backslash and the next character as
        // a pair. An escaped backslash followed by t thus gives a backslash and a t, not a tab.
        for (std::size_t i = 0; i < fields[3].size(); ++i) {
            char ch = fields[3][i];
            if (ch == '\\' && i + 1 < fields[3].size()) {
                const char e = fields[3][++i];
                ch = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
            }
            value += ch;
        }
        // The script prints the format before the value, while the struct has the value first.
        cells[fields[0]] = OpenpyxlCell{fields[1], value, fields[2]};
    }
    return cells;
}

XlsxSheet ReadXlsx(const std::string& path) {
    XlsxSheet sheet;
    const Workbook workbook(path);
    const pugi::xml_document book = workbook.Parse("xl/workbook.xml");
    sheet.Name = book.child("workbook").child("sheets").child("sheet").attribute("name").value();
    std::vector<std::string> strings;
    // Read with Part, not Parse, because a workbook without shared strings may lack this part,
    // which is no error.
    const std::string shared = workbook.Part("xl/sharedStrings.xml");
    if (!shared.empty()) {
        pugi::xml_document doc;
        doc.load_string(shared.c_str());
        // Cells refer to these by position, so an entry without a direct t child is still added,
        // as an empty text.
        for (auto si : doc.child("sst").children("si")) strings.push_back(si.child_value("t"));
    }
    const std::vector<std::string> formats = StyleFormats(workbook);
    const pugi::xml_document ws = workbook.Parse("xl/worksheets/sheet1.xml");
    for (auto row : ws.child("worksheet").child("sheetData").children("row")) {
        for (auto c : row.children("c")) {
            XlsxCell cell;
            const std::string type = c.attribute("t").value();
            const std::string v = c.child_value("v");
            // A cell without a type attribute is a number, whose value is kept as written.
            cell.IsText = type == "s" || type == "str" || type == "inlineStr";
            if (type == "s")
                cell.Value = strings.at(static_cast<std::size_t>(std::stoi(v)));
            else if (type == "inlineStr")
                cell.Value = c.child("is").child_value("t");
            else
                cell.Value = v;
            // A missing style attribute reads as 0, the first style; an index beyond the list
            // leaves the format at "General".
            const auto style = static_cast<std::size_t>(c.attribute("s").as_int());
            if (style < formats.size()) cell.Format = formats[style];
            sheet.Cells[c.attribute("r").value()] = cell;
        }
    }
    return sheet;
}

}  // namespace lyro::testing
