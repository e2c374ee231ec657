// Printing a report to PDF-fil for the tests.
#include "reports/ui/tests/report_pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/sections/sectionprint.h"
#include "print/qt/testing/pdfprinter.h"
#include "reports/programs/reportkinds.h"

namespace lyro::testing {

QString PrintReportToPdf(const OutputFolder& folder, TKunde& kunde, const KindRun& run) {
    PdfFilPrinter printer(folder.path());
    // The dialog's switches: empty pages left out, a wrapped row's cells padded to its lines.
    struct Switches {
        // The old values are read before the constructor's body sets both switches, so the
        // destructor can put them back however the function is left.
        bool suppress = SuppressEmptyPages, pad = PadCellLines;
        Switches() { SuppressEmptyPages = PadCellLines = true; }
        ~Switches() {
            SuppressEmptyPages = suppress;
            PadCellLines = pad;
        }
    } switches;
    {
        // The print components live only in this block and are gone before the printer is finished
        // and its file looked up.
        TProgPrint print;
        TTablePrint table;
        THiPrintNT hp;
        BindSectionPrint(print, table, hp);
        print.SetPrintOrient(ReportLandscape(run.Kind) ? 1 : 0);
        // The run fills the bound components, with the orientation already set; Print then sends
        // out the result.
        RunReportKind(kunde, hp, run);
        print.Print();
    }
    printer.Finish();
    return printer.OnlyFile();
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" stands
    // twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace lyro::testing
