// Printing a finished document: the page range, copies and collation, one page a sheet.
#include <algorithm>
#include <vector>

#include "print/engine/document/docuobj.h"
#include "print/engine/kvprint.h"
#include "print/engine/transobj.h"

namespace lyro {

void TDocuObj::DrawSheet(int index) {
    Trans->ApplyMapping();
    DrawDocuPage(index);
}

void TDocuObj::ReleasePage(int index) {
    std::unique_ptr<TDocuPageObj> page = std::move(Pages[static_cast<std::size_t>(index)]);
    if (!page) return;
    // The table in force at the end of the page is the one the next page's body starts with.
    TPageObj& body = *page->Body->Page;
    for (int l = body.LineCount() - 1; l >= 0; --l) {
        TLineObj& line = *body.GetLine(static_cast<std::uint16_t>(l));
        for (int c = line.CodeCount() - 1; c >= 0; --c) {
            if (!IsObjOfClass<TTableObj>(line.Codes()[c].get())) continue;
            TLineObj::CodePtr table;
            line.DeleteCode(static_cast<std::uint16_t>(c), &table);
            releasedTable_.reset(static_cast<TTableObj*>(table.release()));
            l = 0;
            break;
        }
    }
    drawTable_ = nullptr;  // it may have been the page's
    drawTabs_ = nullptr;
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
            // A page printed for the last time goes when asked: a print job's memory then
            // stays that of the pages still to come.
            if (ReleaseOutputPages && std::find(order.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                                order.end(), order[k]) == order.end())
                ReleasePage(order[k]);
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
