// The Qt printing system with PDF-fil: measuring without a job, the page, text jobs read back
// with pdftotext, file naming and aborted jobs.
#include "print/qt/qtprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <map>
#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/textprinter.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

class Notices : public Notifier {
  public:
    void Notify(NoticeKind kind, const std::string& text) override {
        texts.push_back((kind == NoticeKind::Information ? "I:" : "W:") + text);
    }
    std::vector<std::string> texts;
};

class PdfTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override { printer.Finish(); }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    std::string PdfText(const QString& file, bool layout) const {
        return testing::PdfText(QDir(folder.path()).filePath(file), layout);
    }
    void UseCourier12() {
        CanvasFont f;
        f.name = "Courier";
        f.pixelsPerInch = 600;
        f.SetSize(12);
        Printer().GetCanvas().SetFont(f);
    }

    testing::OutputFolder folder;
    testing::PdfFilPrinter printer{folder.path()};
    FixedClock clock{EncodeOleDate(2026, 12, 12, 9, 5, 7)};
    ScopedClock scopedClock{&clock};
};

TEST_F(PdfTest, PdfFilIsTheDefaultAndMeasuresWithoutAJob) {
    TKVPrinter& p = Printer();
    EXPECT_EQ(p.PrinterList(), (std::vector<std::string>{"PDF-fil"}));
    EXPECT_EQ(p.CurrentIndex(), 0);
    const TDeviceCaps caps = p.DeviceCaps();
    EXPECT_EQ(caps.HORZSIZE, 200);
    EXPECT_EQ(caps.VERTSIZE, 287);
    EXPECT_EQ(caps.LOGPIXELSY, 600);
    EXPECT_EQ(caps.HORZRES, 4724) << "200 mm at 600 dpi";
    EXPECT_EQ(caps.VERTRES, 6783) << "Qt's A4 is 595 x 842 pt: 297.04 mm less 10 mm";

    p.BeginWithoutJob();
    Canvas& c = p.GetCanvas();
    EXPECT_EQ(c.Font().pixelsPerInch, 600) << "the job-less begin rescales the font";
    c.SetFontName("Arial");
    c.SetFontHeight(-83);
    EXPECT_EQ(c.TextWidth("Udskrift"), 281);
    c.SetFontName("Times New Roman");
    c.SetFontHeight(-100);
    EXPECT_EQ(c.TextWidth("Udskrift"), 333);
    c.TextOut(100, 100, "kasseret");
    p.EndWithoutJob();
    EXPECT_TRUE(Files().isEmpty()) << "the job-less pair writes nothing";

    p.SetPaperOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(p.DeviceCaps().HORZSIZE, 287);
}

TEST_F(PdfTest, TwoHundredNumberedLinesComeOutOnceEachInOrder) {
    Notices notices;
    ScopedNotifier scoped(&notices);
    UseCourier12();
    TPrnTextFile f;
    AssignPrn(f);
    f.Rewrite();
    for (int i = 1; i <= 200; ++i) f.WriteLn("Linje nummer " + std::to_string(i));
    f.Close();
    ASSERT_EQ(Files(), QStringList{"Udskrift 12-12-2026 09.05.07.pdf"});
    const std::string text = PdfText(Files()[0], false);
    std::size_t pos = 0;
    for (int i = 1; i <= 200; ++i) {
        const std::string line = "Linje nummer " + std::to_string(i) + "\n";
        const std::size_t at = text.find(line, pos);
        ASSERT_NE(at, std::string::npos) << "line " << i << " missing or out of order";
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "line " << i << " twice";
        pos = at + line.size();
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 4) << "pages: 4";
    const std::string saved = QDir(folder.path()).filePath(Files()[0]).toStdString();
    EXPECT_EQ(notices.texts, (std::vector<std::string>{"I:Udskriften er gemt i " + saved}));
}

TEST_F(PdfTest, ATabPutsTheNextLetterInColumnNine) {
    UseCourier12();
    TPrnTextFile f;
    AssignPrn(f);
    f.Rewrite();
    f.WriteLn("a\tb");
    f.Close();
    // Word boxes from pdftotext: b starts 8 widths of "a" to the right of a: column 9.
    const QString html =
        testing::RunTool("pdftotext", {"-bbox", QDir(folder.path()).filePath(Files()[0]), "-"});
    QRegularExpression word(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::map<QString, std::pair<double, double>> boxes;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        boxes[m.captured(3)] = {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    ASSERT_TRUE(boxes.count("a") && boxes.count("b")) << html.toStdString();
    const double width = boxes["a"].second - boxes["a"].first;
    EXPECT_EQ(std::lround((boxes["b"].first - boxes["a"].first) / width) + 1, 9);
}

// The program runs under the user's locale; a PDF written under a Danish locale (decimal
// comma) reads back with the same words in the same places as one written under "C".
TEST_F(PdfTest, APdfWrittenUnderADanishLocaleReadsBackTheSame) {
    const auto print = [this] {
        UseCourier12();
        TPrnTextFile f;
        AssignPrn(f);
        f.Rewrite();
        f.WriteLn("Kursværdi 1.234,50");
        f.WriteLn("a\tb 0,7");
        f.Close();
        clock.AdvanceSeconds(1);
        const QStringList files = printer.Files();
        return testing::RunTool("pdftotext", {"-bbox", printer.FilePath(files.back()), "-"})
            .remove(QRegularExpression("<title>.*</title>|<meta[^>]*>"));
    };
    const QString plain = print();
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    const QString dansk = print();
    ASSERT_TRUE(plain.contains("Kursværdi")) << plain.toStdString();
    EXPECT_EQ(dansk, plain);
}

// Inside a batch the written files are told once, in one notice naming each; an inner batch
// hands its files to the outer one; without a batch each file is told alone.
TEST_F(PdfTest, ABatchTellsItsFilesInOneNotice) {
    Notices notices;
    ScopedNotifier scoped(&notices);
    const auto path = [this](const char* name) {
        return QDir(folder.path()).filePath(name).toStdString();
    };
    {
        PdfFileBatch batch;
        Printer().BeginDocument();
        Printer().EndDoc();
        {
            PdfFileBatch inner;
            Printer().BeginDocument();
            Printer().EndDoc();
        }
        EXPECT_TRUE(notices.texts.empty());
        EXPECT_EQ(batch.Files().size(), 2u);
    }
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0], "I:Udskrifterne er gemt i:\n" +
                                    path("Udskrift 12-12-2026 09.05.07.pdf") + "\n" +
                                    path("Udskrift 12-12-2026 09.05.07 (2).pdf"));
    { PdfFileBatch nothing; }
    EXPECT_EQ(notices.texts.size(), 1u) << "a batch without files says nothing";
}

TEST_F(PdfTest, AnExistingFileIsNeverOverwrittenAndAnAbortedJobLeavesNothing) {
    Printer().BeginDocument();
    Printer().EndDoc();
    Printer().BeginDocument();
    Printer().EndDoc();
    EXPECT_EQ(Files(), (QStringList{"Udskrift 12-12-2026 09.05.07 (2).pdf",
                                    "Udskrift 12-12-2026 09.05.07.pdf"}));
    clock.AdvanceSeconds(1);
    Printer().BeginDocument();
    Printer().GetCanvas().TextOut(10, 100, "aflyst");
    Printer().NextPage();
    Printer().Abort();
    EXPECT_EQ(Files().size(), 2) << "no file and no temporary file from the aborted job";
}

TEST_F(PdfTest, AMissingFolderIsCreatedAndAnUnwritableOneIsReported) {
    printer.SetFolder(folder.filePath("ny/mappe"));
    printer.Reinstall();
    Printer().BeginDocument();
    Printer().EndDoc();
    EXPECT_EQ(QDir(printer.Folder()).entryList(QDir::Files).size(), 1);

    printer.SetFolder("/proc/ikke-skrivbar");
    printer.Reinstall();
    EXPECT_THROW(Printer().BeginDocument(), EPrintFileFailed);
    EXPECT_FALSE(Printer().IsPrinting());
}

// A file PDF-fil cannot make, write or sync fails the job with EPrintFileFailed: its message
// names the file the job would have been saved as and the cause in Danish (never a program
// fault), under the Danish locale the program runs in, and nothing is left in the folder. A
// job failing after a file of the same second was written names its own, numbered file.
TEST_F(PdfTest, AFileThatCannotBeWrittenIsToldWithTheFileAndTheCause) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    QFile plain(folder.filePath("fil"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString name = "Udskrift 12-12-2026 09.05.07.pdf";
    struct Case {
        const char* what;
        QString dir;
        int createErrno;  // 0: the temp file is made
        bool failSync;
        bool atEnd;  // the failure comes at EndDoc
        int code;
        int err;
    } cases[] = {
        // As root chmod does not deny; a folder below a file cannot exist for any user.
        {"a folder below a file", folder.filePath("fil/udskrifter"), 0, false, false,
         kIoFileNotFound, ENOTDIR},
        {"a folder without write access", folder.filePath("laast"), EACCES, false, false,
         kIoAccessDenied, EACCES},
        {"a read-only file system", folder.filePath("ro"), EROFS, false, false, kIoAccessDenied,
         EROFS},
        {"a disk that fails at the sync", folder.filePath("fuld"), 0, true, true, kIoDiskWriteError,
         EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::CountingOps ops;
        ops.failCreate = c.createErrno != 0;
        ops.createErrno = c.createErrno;
        ops.failSync = c.failSync;
        ScopedFileOps scoped(ops);
        printer.SetFolder(c.dir);
        printer.Reinstall();
        const std::string file = QDir(c.dir).filePath(name).toStdString();
        try {
            Printer().BeginDocument();
            EXPECT_TRUE(c.atEnd) << "the job's file is made at its start";
            Printer().GetCanvas().TextOut(10, 100, "tabt");
            Printer().EndDoc();
            ADD_FAILURE() << "the job reported success";
        } catch (const EPrintFileFailed& e) {
            EXPECT_EQ(e.Message(), "Udskriften kunne ikke gemmes i filen " + file + ", fordi " +
                                       IoCodeText(c.code) + ".");
            EXPECT_EQ(e.File, file);
            EXPECT_EQ(e.Errno, c.err);
        }
        EXPECT_FALSE(Printer().IsPrinting());
        EXPECT_TRUE(QDir(c.dir).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << "no file and no temporary file";
    }

    // A file of the same second is there: the failure names the next free name.
    printer.SetFolder(folder.filePath("ok"));
    printer.Reinstall();
    Printer().BeginDocument();
    Printer().EndDoc();
    testing::CountingOps ops;
    ops.failCreate = true;
    ops.createErrno = ENOSPC;
    ScopedFileOps scoped(ops);
    try {
        Printer().BeginDocument();
        ADD_FAILURE() << "the job started";
    } catch (const EPrintFileFailed& e) {
        EXPECT_EQ(
            e.File,
            QDir(printer.Folder()).filePath("Udskrift 12-12-2026 09.05.07 (2).pdf").toStdString());
        EXPECT_NE(e.Message().find(", fordi " + IoCodeText(kIoDiskWriteError) + "."),
                  std::string::npos);
    }
}

// The cause told for each errno a print file can fail with; an errno the input-output codes
// keep as it is is told by its number.
TEST(PrintFileFailedText, EachFailureGetsItsCause) {
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, kIoFileNotFound}, {ENOTDIR, kIoFileNotFound}, {EACCES, kIoAccessDenied},
        {EPERM, kIoAccessDenied},  {EROFS, kIoAccessDenied},   {ENOSPC, kIoDiskWriteError},
        {EIO, kIoDiskWriteError},  {0, kIoDiskWriteError},     {EMFILE, kIoTooManyOpenFiles},
        {EDQUOT, EDQUOT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            PrintFileFailedText("/a/b.pdf", c.err),
            "Udskriften kunne ikke gemmes i filen /a/b.pdf, fordi " + IoCodeText(c.code) + ".")
            << c.err;
}

// What a failure adds about the files written before it: nothing, one file, several.
TEST(PdfFilesWrittenBeforeText, NamesEachFile) {
    // The files are passed with the message and listed after it.
    const auto shown = [](const std::vector<std::string>& files) {
        return TextWithFiles(PdfFilesWrittenBeforeText(files), files);
    };
    EXPECT_EQ(shown({}), "");
    EXPECT_EQ(shown({"/d/a.pdf"}), "\n\nDenne udskrift blev gemt før fejlen:\n/d/a.pdf");
    EXPECT_EQ(shown({"/d/a.pdf", "/d/b.pdf"}),
              "\n\nDisse udskrifter blev gemt før fejlen:\n/d/a.pdf\n/d/b.pdf");
}

TEST(PdfNames, FileNameAndFolder) {
    FixedClock clock(EncodeOleDate(2009, 1, 2, 3, 4, 5));
    ScopedClock scoped(&clock);
    EXPECT_EQ(PdfFileName(), "Udskrift 02-01-2009 03.04.05.pdf");
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("cfg").toUtf8());
    EXPECT_EQ(PdfOutputFolder(), home.path()) << "no documents folder: $HOME";
    QDir(home.path()).mkdir("Documents");
    EXPECT_EQ(PdfOutputFolder(), home.filePath("Documents"));
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldXdg);
}

}  // namespace
}  // namespace lyro
