// Printing a report to PDF-fil for the tests.
#include "reports/ui/tests/report_pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <regex>
#include <string>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/sections/sectionprint.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "reports/programs/reportkinds.h"

namespace lyro::testing {

QString PrintReportToPdf(const OutputFolder& folder, TKunde& kunde, const KindRun& run) {
    PdfFilPrinter printer(folder.path());
    // The dialog's switches: empty pages left out, a wrapped row's cells padded to its lines.
    struct Switches {
        bool suppress = SuppressEmptyPages, pad = PadCellLines;
        Switches() { SuppressEmptyPages = PadCellLines = true; }
        ~Switches() {
            SuppressEmptyPages = suppress;
            PadCellLines = pad;
        }
    } switches;
    {
        TProgPrint print;
        TTablePrint table;
        THiPrintNT hp;
        BindSectionPrint(print, table, hp);
        print.SetPrintOrient(ReportLandscape(run.Kind) ? 1 : 0);
        RunReportKind(kunde, hp, run);
        print.Print();
    }
    printer.Finish();
    return printer.OnlyFile();
}

bool PdfIsLandscape(const QString& file) {
    std::smatch m;
    const std::string info = RunTool("pdfinfo", {file}).toStdString();
    if (!std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+)")))
        return false;
    return std::stod(m[1].str()) > std::stod(m[2].str());
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace lyro::testing
