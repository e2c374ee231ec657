#pragma once
// A printing job on the scripted printing system with a unit mapping of 10 pixels per
// centimetre both ways, so that expected pixels can be worked out by hand; the drawing lands
// on the system's recording canvas.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"
#include "print/engine/transobj.h"

namespace lyro::testing {

class PrinterJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_shared<ScriptedPrinterBackend>();
        installedBackend.emplace(backend);
        Printer().BeginDocument();
        trans = std::make_unique<TTransObj>(nullptr);
        trans->PageWidthPx = trans->PageHeightPx = 100;
        trans->PageWidthCm = trans->PageHeightCm = 10;
        backend->Canvas().ClearLog();
    }
    void TearDown() override {
        trans.reset();
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    RecordingCanvas& Recorded() { return backend->Canvas(); }

    std::shared_ptr<ScriptedPrinterBackend> backend;
    std::optional<ScopedPrinterBackend> installedBackend;
    std::unique_ptr<TTransObj> trans;
};

}  // namespace lyro::testing
