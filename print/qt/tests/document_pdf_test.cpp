// A two-page table document printed through the Qt printing system to PDF-fil: pdftotext
// finds the repeated head on both pages and every row exactly once; pdftoppm renders both
// pages with something drawn on them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/testing/twopagedoc.h"
#include "print/engine/transobj.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

using testing::RunTool;

TEST(DocumentPdf, TwoPageTableDocumentThroughPdfFil) {
    // Declared before the printer, so the folder is still there when the printer is taken away.
    // The rendered images go into it as well, which Files ignores because it lists only PDF files.
    testing::OutputFolder folder;
    ASSERT_TRUE(folder.isValid());
    testing::PdfFilPrinter printer(folder.path());
    {
        // The block ends the document and its trans object before the file is read and before
        // Finish resets the engine.
        TTransObj trans(nullptr);
        testing::TwoPageDocument document;
        document.Build(&trans);
        ASSERT_EQ(document.PageCount(), 2);
        Printer().JobTitle = "Oversigt";
        document.OutputPages(true);
    }
    const QStringList files = printer.Files();
    ASSERT_EQ(files.size(), 1);
    const QString pdf = printer.FilePath(files[0]);

    std::map<int, int> rows;
    const QRegularExpression post("Post (\\d+)\\b");
    const std::vector<std::string> texts = testing::PdfPageTexts(pdf);
    // Must stop the test, since the loop below indexes both texts.
    ASSERT_GE(texts.size(), 2u);
    for (int page = 1; page <= 2; ++page) {
        const QString text = QString::fromStdString(texts[page - 1]);
        EXPECT_TRUE(text.contains("Navn") && text.contains("Beløb")) << "the head on page " << page;
        EXPECT_TRUE(text.contains(QString("Side %1 af 2").arg(page)))
            << "the footer of page " << page;
        // Counts each row number over both pages together, so a row repeated at the page break
        // gets 2.
        for (auto m = post.globalMatch(text); m.hasNext();) ++rows[m.next().captured(1).toInt()];
    }
    for (int i = 1; i <= testing::TwoPageDocument::kRows; ++i)
        EXPECT_EQ(rows[i], 1) << "Post " << i;
    // rows[i] above has added missing numbers with a count of 0, so a size above kRows means that
    // a number outside 1 to kRows was printed.
    EXPECT_EQ(static_cast<int>(rows.size()), testing::TwoPageDocument::kRows);

    // pdftoppm adds the page number and .png to the name "side", one image per page; 30 dpi keeps
    // the pixel loop short.
    RunTool("pdftoppm", {"-r", "30", "-png", pdf, QDir(folder.path()).filePath("side")});
    const QStringList images =
        QDir(folder.path()).entryList({"side*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(images.size(), 2);
    for (const QString& name : images) {
        const QImage image(QDir(folder.path()).filePath(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        int dark = 0;
        // Each comparison adds 0 or 1, so a blank white page stays at 0.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << name.toStdString() << " shows the table";
    }
    printer.Finish();
}

}  // namespace
}  // namespace lyro
