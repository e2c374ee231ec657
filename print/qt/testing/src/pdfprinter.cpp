// The built-in "PDF-fil" printer installed for a test.
#include "print/qt/testing/pdfprinter.h"

#include <gtest/gtest.h>

#include <QDir>

#include "print/engine/prtglo.h"

namespace lyro::testing {

PdfFilPrinter::PdfFilPrinter() {
    EnsureQtApp();
    own_.emplace();
    EXPECT_TRUE(own_->isValid()) << "no folder for the PDF files";
    backend_->listSystemPrinters = false;
    backend_->pdfFolder = own_->path();
    installed_.emplace(backend_);
}

PdfFilPrinter::PdfFilPrinter(const QString& folder) {
    EnsureQtApp();
    backend_->listSystemPrinters = false;
    backend_->pdfFolder = folder;
    installed_.emplace(backend_);
}

PdfFilPrinter::~PdfFilPrinter() {
    Finish();
}

void PdfFilPrinter::SetFolder(const QString& folder) {
    // The backend alone holds the folder name, so Folder, Files and FilePath follow at once; a
    // folder made by the first constructor stays until the object dies.
    backend_->pdfFolder = folder;
}

void PdfFilPrinter::Reinstall() {
    // The old installation ends before the next begins; both use the same backend_, so its folder
    // and settings carry over.
    installed_.reset();
    installed_.emplace(backend_);
}

void PdfFilPrinter::Finish() {
    // Empty after the first call, so the destructor does nothing more after an explicit Finish.
    if (!installed_) return;
    installed_.reset();
    ResetPrintEngineForTesting();
}

QStringList PdfFilPrinter::Files() const {
    return QDir(Folder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString PdfFilPrinter::FilePath(const QString& name) const {
    return QDir(Folder()).filePath(name);
}

QString PdfFilPrinter::OnlyFile() const {
    const QStringList files = Files();
    // EXPECT records the failure and goes on, so the caller gets the empty path and decides
    // whether to stop.
    EXPECT_EQ(files.size(), 1) << "PDF files in " << Folder().toStdString();
    return files.size() == 1 ? FilePath(files[0]) : QString();
}

}  // namespace lyro::testing
