// The text dump of a document for debugging: statistics, general values, the header and
// footer definitions, every page and the block tree.
#include <cerrno>
#include <fstream>

#include "print/engine/document/analyse.h"
#include "print/engine/document/docuobj.h"
#include "store/util/amount.h"
#include "store/util/strutil.h"

namespace lyro {

// Writes a readable dump of the whole document to a stream, or to a file through WriteDebugFile.
// The sections follow a fixed order: code counts, general values, settings, the header and footer
// definitions, the pages and the block tree. Each part writes itself through its own dump method,
// and this code adds the headings and the indent.
void TDocuObj::WriteDebugDump(std::ostream& f) {
    f << "\nDOCUMENT\n--------\n\n";
    f << "ANALYSE-section\n---------------\n";
    TAnalyseObj analysis;
    analysis.Analyse(*this);
    analysis.WriteTo(f, 0);
    f << "GENEREL INFO-section\n--------------------\n";
    f << "   "
      << "  FILENAME        =" << '\n';
    f << "   "
      << "  PRINTHEIGHT     =" << FormatAmount(10, 3, false, BodyHeight) << '\n';
    f << "   "
      << "  ODOUBLECELLLINES=" << MergedRulePairs << '\n';
    f << "   "
      << "  ONROFLINETO     =" << DrawnRuleSegments << '\n';
    DumpSettingsRec(f, 3, Settings);
    f << "CODE - section\n----------------\n";
    const auto definition = [&](const char* title, const TSingDocuObj* def) {
        // The title is written even when no definition is set, so all four headings appear in
        // every dump.
        f << title << '\n';
        if (def) def->DumpToText(f, 3);
    };
    definition("<*** FORMHEADER ***>", FormHeaderDef.get());
    definition("<*** NORMHEADER ***>", PageHeaderDef.get());
    definition("<*** FORMFOOTER ***>", FormFooterDef.get());
    definition("<*** NORMFOOTER ***>", PageFooterDef.get());
    for (int i = 0; i < PageCount(); ++i) {
        // Pages are numbered from 0 here, like their index in Pages.
        f << "\nPAGE " << i << " - section\n-------------------\n";
        Pages[i]->DumpToText(f, 3);
    }
    f << "BLOCKSTRUCT - section\n---------------------\n";
    Blocks.DumpToText(f, 0);
}

void TDocuObj::WriteDebugFile(const std::string& fileName) {
    // Binary mode keeps each line end as the single character written, on Windows too; an existing
    // file is replaced.
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
    // The stream need not set errno, so a fixed code stands in when it is 0.
    if (!f) throw EInOutError("TDocuObj.WriteDebugFile: " + fileName, errno ? errno : 2);
    WriteDebugDump(f);
    // Buffered text is forced out before the last test; otherwise a failed write could first occur
    // in the destructor, which reports nothing.
    f.flush();
    if (!f) throw EInOutError("TDocuObj.WriteDebugFile: " + fileName, errno ? errno : 5);
}

}  // namespace lyro
