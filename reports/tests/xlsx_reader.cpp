// The test reader of .xlsx workbooks: unzip for the parts, pugixml for their XML.
#include "reports/tests/xlsx_reader.h"

#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace lyro::testing {
namespace {

std::string Part(const std::string& path, const std::string& part) {
    const std::string command = "unzip -p '" + path + "' '" + part + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) throw std::runtime_error("unzip cannot run");
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
    return out;
}

pugi::xml_document Parse(const std::string& path, const std::string& part) {
    pugi::xml_document doc;
    const std::string xml = Part(path, part);
    if (xml.empty() || !doc.load_string(xml.c_str()))
        throw std::runtime_error("no part " + part + " in " + path);
    return doc;
}

// The format code of each cell style index.
std::vector<std::string> StyleFormats(const std::string& path) {
    const pugi::xml_document styles = Parse(path, "xl/styles.xml");
    std::map<int, std::string> codes = {{0, "General"}, {49, "@"}};
    for (auto f : styles.child("styleSheet").child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    std::vector<std::string> out;
    for (auto xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        out.push_back(codes.count(id) ? codes[id] : "numFmt " + std::to_string(id));
    }
    return out;
}

}  // namespace

std::string CellRef(int row, int col) {
    std::string letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

XlsxSheet ReadXlsx(const std::string& path) {
    XlsxSheet sheet;
    const pugi::xml_document book = Parse(path, "xl/workbook.xml");
    sheet.Name = book.child("workbook").child("sheets").child("sheet").attribute("name").value();
    std::vector<std::string> strings;
    const std::string shared = Part(path, "xl/sharedStrings.xml");
    if (!shared.empty()) {
        pugi::xml_document doc;
        doc.load_string(shared.c_str());
        for (auto si : doc.child("sst").children("si")) strings.push_back(si.child_value("t"));
    }
    const std::vector<std::string> formats = StyleFormats(path);
    const pugi::xml_document ws = Parse(path, "xl/worksheets/sheet1.xml");
    for (auto row : ws.child("worksheet").child("sheetData").children("row")) {
        for (auto c : row.children("c")) {
            XlsxCell cell;
            const std::string type = c.attribute("t").value();
            const std::string v = c.child_value("v");
            cell.IsText = type == "s" || type == "str" || type == "inlineStr";
            if (type == "s")
                cell.Value = strings.at(static_cast<std::size_t>(std::stoi(v)));
            else if (type == "inlineStr")
                cell.Value = c.child("is").child_value("t");
            else
                cell.Value = v;
            const auto style = static_cast<std::size_t>(c.attribute("s").as_int());
            if (style < formats.size()) cell.Format = formats[style];
            sheet.Cells[c.attribute("r").value()] = cell;
        }
    }
    return sheet;
}

}  // namespace lyro::testing
