// Reading PDF files back with poppler's command-line tools.
#include "print/qt/testing/pdftext.h"

#include <QProcess>
#include <regex>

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

}  // namespace lyro::testing
