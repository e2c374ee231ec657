// The test readers of PDF files hold to the tools' answers: the page sizes read from the file
// itself are pdfinfo's, page by page, on files the printer and Qt's PDF writer make; the pages of
// one pdftotext run over the file are, byte for byte, the runs over each page alone; and a file
// the page reader would have to guess at is refused aloud, not read as something else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "print/engine/testing/twopagedoc.h"
#include "print/engine/transobj.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "store/testing/locale.h"
#include "store/testing/numbers.h"

namespace lyro {
namespace {

// A size as pdfinfo writes it.
std::string Shown(const testing::PdfPageSize& size) {
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g", size.width, size.height);
    return text;
}

std::vector<std::string> Shown(const std::vector<testing::PdfPageSize>& sizes) {
    std::vector<std::string> out;
    for (const testing::PdfPageSize& size : sizes) out.push_back(Shown(size));
    return out;
}

// Pages of several sizes and both orientations, written by Qt's PDF writer.
QString MixedPages(const QString& folder) {
    testing::EnsureQtApp();
    const QString file = QDir(folder).filePath("blandet.pdf");
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    const auto page = [&](const QPageSize& size, QPageLayout::Orientation orientation,
                          const QString& text) {
        writer.setPageSize(size);
        writer.setPageOrientation(orientation);
        writer.newPage();
        painter.drawText(QPointF(200, 400), text);
    };
    painter.drawText(QPointF(200, 400), "Side nummer 1");
    page(QPageSize(QPageSize::A4), QPageLayout::Landscape, "Side nummer 2");
    page(QPageSize(QPageSize::Letter), QPageLayout::Portrait, "Side nummer 3");
    page(QPageSize(QSizeF(123.4, 56.7), QPageSize::Millimeter), QPageLayout::Portrait, "4");
    page(QPageSize(QPageSize::A5), QPageLayout::Landscape, "");
    painter.end();
    return file;
}

// The two-page table document through the PDF-fil printer.
QString PrintedDocument(testing::PdfFilPrinter& printer) {
    TTransObj trans(nullptr);
    testing::TwoPageDocument document;
    document.Build(&trans);
    document.OutputPages(true);
    return printer.OnlyFile();
}

TEST(PdfReaders, PageSizesAndPageTextsAreTheToolsOwn) {
    testing::OutputFolder folder;
    testing::PdfFilPrinter printer(folder.path());
    const QString printed = PrintedDocument(printer);
    ASSERT_FALSE(printed.isEmpty());
    const QString mixed = MixedPages(folder.path());
    for (const QString& file : {printed, mixed}) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<testing::PdfPageSize> sizes = testing::PdfPageSizes(file);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(Shown(sizes), Shown(testing::PdfInfoPageSizes(file)));
        EXPECT_EQ(testing::PdfPageCount(file), static_cast<int>(sizes.size()));
        EXPECT_EQ(testing::PdfIsLandscape(file), sizes[0].width > sizes[0].height);
        // Laid out on the printed file; plain on the mixed one, whose last page is empty.
        const bool layout = file == printed;
        const std::vector<std::string> texts = testing::PdfPageTexts(file, layout);
        ASSERT_EQ(texts.size(), sizes.size());
        for (std::size_t p = 0; p < texts.size(); ++p)
            EXPECT_EQ(texts[p], testing::PdfPageText(file, static_cast<int>(p) + 1, layout))
                << "page " << p + 1;
    }
    EXPECT_EQ(testing::PdfPageSizes(printed).size(), 2u);
    EXPECT_EQ(Shown(testing::PdfPageSizes(mixed)),
              (std::vector<std::string>{"595 x 842", "842 x 595", "612 x 792", "350 x 161",
                                        "595 x 420"}));
    EXPECT_TRUE(testing::PdfPageSizes(QDir(folder.path()).filePath("ingen.pdf")).empty());
    EXPECT_EQ(testing::PdfPageCount(QDir(folder.path()).filePath("ingen.pdf")), 0);
}

// What the readers take from a file and from the tools, written the same under every locale.
std::vector<std::string> ReadBack(const QString& file) {
    using testing::GeneralText;
    std::vector<std::string> out;
    for (const std::vector<testing::PdfWord>& page : testing::PdfWords(file))
        for (const testing::PdfWord& w : page)
            out.push_back("word " + w.text + " " + GeneralText(w.xMin, 17) + " " +
                          GeneralText(w.yMin, 17) + " " + GeneralText(w.xMax, 17) + " " +
                          GeneralText(w.yMax, 17));
    for (const testing::PdfPageSize& size : testing::PdfInfoPageSizes(file))
        out.push_back("pdfinfo " + GeneralText(size.width, 17) + " " +
                      GeneralText(size.height, 17));
    for (const std::string& stream : testing::PdfStreams(file))
        for (const std::string& mark : testing::PdfMarks(stream)) out.push_back(mark);
    return out;
}

// The program sets the user's locale for the whole process, and a Danish one reads and writes
// numbers with a decimal comma: the readers take the tools' and the file's decimal points the
// same under it as under C.
TEST(PdfReaders, NumbersReadTheSameUnderTheDanishLocale) {
    testing::OutputFolder folder;
    testing::PdfFilPrinter printer(folder.path());
    const QString printed = PrintedDocument(printer);
    ASSERT_FALSE(printed.isEmpty());
    std::vector<std::string> inC;
    {
        testing::ScopedProcessLocale c("C");
        inC = ReadBack(printed);
    }
    // Positions with fractions, which a reader that follows the locale would cut.
    const auto words = testing::PdfWords(printed);
    ASSERT_FALSE(words.empty());
    EXPECT_TRUE(std::any_of(words[0].begin(), words[0].end(), [](const testing::PdfWord& w) {
        return w.xMin != std::floor(w.xMin);
    }));
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    EXPECT_EQ(ReadBack(printed), inC);
}

TEST(PdfReaders, APageTheReaderWouldGuessAtIsRefusedAloud) {
    testing::OutputFolder folder;
    const QString mixed = MixedPages(folder.path());
    QFile in(mixed);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray pdf = in.readAll();
    ASSERT_TRUE(pdf.contains("/MediaBox"));
    // Each change keeps the file's length (a key, or the pattern's group where it has one,
    // replaced by one padded with blanks), so the cross-reference table still points right; the
    // page tree's own keys are found after its count.
    const std::vector<std::pair<QString, QByteArray>> changes = {
        {"/Annots \\d+ 0 R", "/Rotate 90"},   // a page turned by its own key
        {"/Annots \\d+ 0 R", "/UserUnit 2"},  // a page in other units
        {"/Resources \\d+ 0 R\n/Annots \\d+ 0 R", "/CropBox [0 0 9 9]"},  // a page cropped
        {"/Count \\d+\n(/ProcSet [^\\]]*\\])", "/Rotate 90"},  // every page turned by the tree
        {"/Count \\d+\n(/ProcSet [^\\]]*\\])", "/MediaBox [0 0 9 9]"},  // a box the tree hands down
        {"/MediaBox", "/MediaBix"},          // a page without a box of its own
        {"startxref", "startxrex"},          // no table to find the objects by
        {"/Count", "/Cnunt"},                // a tree without its count
        {"/Type /Page\n", "/Type /Pagx\n"},  // a kid that is no page
    };
    for (const auto& [from, to] : changes) {
        SCOPED_TRACE(to.toStdString());
        QByteArray changed = pdf;
        const QRegularExpressionMatch found =
            QRegularExpression(from).match(QString::fromLatin1(changed));
        ASSERT_TRUE(found.hasMatch());
        const int part = found.lastCapturedIndex();  // the group where there is one
        ASSERT_LE(to.size(), found.capturedLength(part));
        changed.replace(found.capturedStart(part), found.capturedLength(part),
                        to + QByteArray(found.capturedLength(part) - to.size(), ' '));
        ASSERT_EQ(changed.size(), pdf.size());
        const QString file = QDir(folder.path()).filePath("aendret.pdf");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(changed);
        out.close();
        EXPECT_THROW(testing::PdfPageSizes(file), std::runtime_error);
    }
}

}  // namespace
}  // namespace lyro
