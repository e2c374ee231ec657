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

// The size of a page in points (its media box).
struct PdfPageSize {
    double width = 0, height = 0;
};
// The size of every page in the order of the page tree, read from the file itself: Qt's PDF
// writer leaves its cross-reference table, page tree and page objects uncompressed, each page
// with its own media box. Raises std::runtime_error where the file holds anything else this
// reader would have to guess at (a cross-reference stream, an update section, encryption, a
// page without its own media box, a crop box or a rotation, a page count the tree does not
// confirm); empty when the file cannot be opened. Cheaper than starting a tool per question.
std::vector<PdfPageSize> PdfPageSizes(const QString& file);
// The same sizes as pdfinfo reports them, to hold the reader above to the tool's answers.
std::vector<PdfPageSize> PdfInfoPageSizes(const QString& file);

// The number of pages (PdfPageSizes); 0 when the file cannot be read.
int PdfPageCount(const QString& file);
// Whether the first page is wider than high (PdfPageSizes); false when there is none.
bool PdfIsLandscape(const QString& file);

// The text of one page, counted from 1 (pdftotext); with layout the columns stay apart.
std::string PdfPageText(const QString& file, int page, bool layout = false);
// The text of every page, page 1 first, each as PdfPageText gives it, from one run over the
// file instead of one per page (each run reads the whole file and starts the tool afresh).
std::vector<std::string> PdfPageTexts(const QString& file, bool layout = false);
// The text of the whole file.
std::string PdfText(const QString& file, bool layout = false);

// One word: its text and box in points from the page's top left.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// The words of every page, page by page (pdftotext -bbox).
std::vector<std::vector<PdfWord>> PdfWords(const QString& file);

// Every stream of a PDF file, inflated where the writer compressed it.
std::vector<std::string> PdfStreams(const QString& file);

// What a content stream draws, in order, one line each: "glyph <font> <glyph> at <x> <y>" for
// each glyph shown, at the sum of the text moves since its text matrix was set, then " in
// <fill colour> under <the transforms in force> text <the text matrix>"; "fill" and "stroke" for a
// path painted, and "clip" for a clip set. A reader places each glyph from exactly these numbers,
// so two streams with equal lists draw the same glyphs at the same places, however they group them.
// Knows the operators Qt's PDF writer uses.
std::vector<std::string> PdfMarks(const std::string& stream);

}  // namespace lyro::testing
