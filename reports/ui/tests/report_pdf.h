#pragma once
// Prints a report to the built-in "PDF-fil" printer as the report-selection dialog would: one
// print component with its table, the section layer bound to its events, the form footer on
// the first page, the layout reset before the report program lays its sections, empty pages
// left out and the cells of a wrapped row padded to its lines.
#include <QString>
#include <functional>

#include "print/engine/sections/hiprintnt.h"
#include "print/qt/testing/qtapp.h"

namespace lyro::testing {

// Runs lay on a freshly reset section layer and prints the result in the orientation of the
// report kind into the folder. The path of the one PDF the folder then holds; empty (and a
// test failure) when there is not exactly one.
QString PrintReportToPdf(const OutputFolder& folder, int kind,
                         const std::function<void(THiPrintNT&)>& lay);
// Whether the pages of the file are wider than high (pdfinfo).
bool PdfIsLandscape(const QString& file);

}  // namespace lyro::testing
