#pragma once
// Prints a report to the built-in "PDF-fil" printer as the report-selection dialog would: one
// print component with its table, the section layer bound to its events, the form footer on
// the first page, the kind run through the dispatcher, empty pages left out and the cells of a
// wrapped row padded to its lines.
#include <QString>
#include <cstddef>
#include <string>

#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "reports/testing/report_fixture.h"

namespace lyro::testing {

// Runs the kind for the customer (RunReportKind) and prints the result in the kind's
// orientation into the folder. The path of the one PDF the folder then holds; empty (and a
// test failure) when there is not exactly one.
QString PrintReportToPdf(const OutputFolder& folder, TKunde& kunde, const KindRun& run);
// How often `what` stands in the text (a page's or the file's).
std::size_t Occurrences(const std::string& text, const std::string& what);

}  // namespace lyro::testing
