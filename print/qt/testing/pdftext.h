#pragma once
// What a reader finds in a PDF file the tests printed, through poppler's command-line tools:
// the page count, the text of a page or of the whole file, and the words of every page with
// their boxes.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace lyro::testing {

// The standard output of a tool run to its end (one minute at most); empty when it cannot run.
QString RunTool(const QString& program, const QStringList& args);

// The number of pages (pdfinfo); 0 when the file cannot be read.
int PdfPageCount(const QString& file);

// The text of one page, counted from 1 (pdftotext); with layout the columns stay apart.
std::string PdfPageText(const QString& file, int page, bool layout = false);
// The text of the whole file.
std::string PdfText(const QString& file, bool layout = false);

// One word: its text and box in points from the page's top left.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// The words of every page, page by page (pdftotext -bbox).
std::vector<std::vector<PdfWord>> PdfWords(const QString& file);

}  // namespace lyro::testing
