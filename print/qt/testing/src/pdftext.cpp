// Reading PDF files back with poppler's command-line tools.
#include "print/qt/testing/pdftext.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace lyro::testing {

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPageCount(const QString& file) {
    const std::string info = RunTool("pdfinfo", {file}).toStdString();
    std::smatch m;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
}

std::string PdfPageText(const QString& file, int page, bool layout) {
    QStringList args;
    if (layout) args << "-layout";
    args << "-f" << QString::number(page) << "-l" << QString::number(page) << file << "-";
    return RunTool("pdftotext", args).toStdString();
}

std::vector<std::string> PdfPageTexts(const QString& file, bool layout) {
    // The tool ends each page's text with a form feed, alone or over a range of pages alike,
    // and writes none inside a page.
    const std::string all = PdfText(file, layout);
    std::vector<std::string> pages;
    for (std::size_t begin = 0; begin < all.size();) {
        const std::size_t feed = all.find('\f', begin);
        const std::size_t end = feed == std::string::npos ? all.size() : feed + 1;
        pages.push_back(all.substr(begin, end - begin));
        begin = end;
    }
    return pages;
}

std::string PdfText(const QString& file, bool layout) {
    QStringList args;
    if (layout) args << "-layout";
    args << file << "-";
    return RunTool("pdftotext", args).toStdString();
}

std::vector<std::vector<PdfWord>> PdfWords(const QString& file) {
    const std::string html = RunTool("pdftotext", {"-bbox", file, "-"}).toStdString();
    std::vector<std::vector<PdfWord>> pages;
    const std::regex tag(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[0].str() == "<page ") {
            pages.emplace_back();
        } else if (!pages.empty()) {
            pages.back().push_back(
                {m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return pages;
}

std::vector<std::string> PdfStreams(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = f.readAll();
    std::vector<std::string> out;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        const QByteArray raw = pdf.mid(begin, end - begin);
        const qsizetype dict = pdf.lastIndexOf(" obj", at);
        if (pdf.mid(dict, at - dict).contains("/FlateDecode")) {
            // qUncompress takes the expected size first; a generous one.
            const QByteArray plain = qUncompress(QByteArray::fromHex("01000000") + raw);
            out.push_back(plain.toStdString());
        } else {
            out.push_back(raw.toStdString());
        }
        at = end + 9;
    }
    return out;
}

std::vector<std::string> PdfMarks(const std::string& stream) {
    std::vector<std::string> marks;
    std::vector<std::string> operands;
    // Per q level: the transforms set and the fill colour.
    struct State {
        std::string transforms;
        std::string colour;
    };
    std::vector<State> states(1);
    std::string font, textMatrix;
    double x = 0, y = 0;
    std::istringstream in(stream);
    std::string token;
    const auto joined = [&] {
        std::string s;
        for (const std::string& o : operands) s += (s.empty() ? "" : " ") + o;
        return s;
    };
    while (in >> token) {
        const char c = token[0];
        if (c == '/' || c == '<' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            operands.push_back(token);
            continue;
        }
        if (token == "q") {
            states.push_back(states.back());
        } else if (token == "Q") {
            if (states.size() > 1) states.pop_back();
        } else if (token == "cm") {
            states.back().transforms += "[" + joined() + "]";
        } else if (token == "scn" || token == "rg" || token == "g") {
            states.back().colour = joined();
        } else if (token == "Tf" && !operands.empty()) {
            font = joined();
        } else if (token == "Tm" || token == "BT") {
            textMatrix = token == "Tm" ? joined() : "";
            x = y = 0;
        } else if (token == "Td" && operands.size() == 2) {
            x += std::strtod(operands[0].c_str(), nullptr);
            y += std::strtod(operands[1].c_str(), nullptr);
        } else if (token == "Tj" && !operands.empty()) {
            char at[80];
            std::snprintf(at, sizeof at, "%.17g %.17g", x, y);
            marks.push_back("glyph " + font + " " + operands.back() + " at " + at + " in " +
                            states.back().colour + " under " + states.back().transforms + " text " +
                            textMatrix);
        } else if (token == "f" || token == "f*" || token == "S") {
            marks.push_back(token == "S" ? "stroke" : "fill");
        } else if (token == "W" || token == "W*") {
            marks.push_back("clip");
        }
        operands.clear();
    }
    return marks;
}

}  // namespace lyro::testing
