// Printing a finished document: the page range, copies and collation, one page a sheet.
#include <vector>

#include "print/engine/document/docuobj.h"
#include "print/engine/kvprint.h"
#include "print/engine/transobj.h"

namespace lyro {

void TDocuObj::DrawSheet(int index) {
    Trans->ApplyMapping();
    DrawDocuPage(index);
}

void TDocuObj::OutputPages(bool ownJob) {
    // A document without pages prints nothing (there is no page 0 to draw).
    if (!Trans || PageCount() == 0) return;
    const std::uint8_t previousTarget = Trans->Target;
    Trans->SetTarget(1);
    bool jobBegun = false;
    try {
        if (ownJob) {
            Printer().BeginDocument();
            jobBegun = true;
        }
        Trans->Recalculate();
        int first = 0, last = PageCount() - 1;
        if (PrintRange == 2) {
            if (FromPage > 0 && PageCount() >= FromPage + 1) first = FromPage;
            if (ToPage < last && ToPage >= first) last = ToPage;
        }
        std::vector<int> order;
        if (Collate) {
            for (int copy = 0; copy < Copies; ++copy)
                for (int p = first; p <= last; ++p) order.push_back(p);
        } else {
            for (int p = first; p <= last; ++p)
                for (int copy = 0; copy < Copies; ++copy) order.push_back(p);
        }
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (k > 0) Printer().NextPage();
            DrawSheet(order[k]);
        }
        if (ownJob) {
            jobBegun = false;
            Printer().EndDoc();
            Trans->SetTarget(previousTarget);
            Trans->Recalculate();
        }
    } catch (...) {
        // An own job that fails half-way prints nothing: the job is aborted.
        if (ownJob) {
            if (jobBegun && Printer().IsPrinting()) Printer().Abort();
            Trans->SetTarget(previousTarget);
            Trans->Recalculate();
        }
        throw;
    }
}

}  // namespace lyro
