// Counting the codes of a document for its dump.
#include "print/engine/document/analyse.h"

#include <vector>

#include "print/engine/document/docuobj.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Counts how often each code occurs in the header, body and footer lines of a document's pages and
// writes the totals as a fixed list. One map holds the counts under keys made of a class prefix,
// such as S: or B:, and a name from the tables below, where a code's numeric Kind is the position
// of its name. Analyse fills the map, Count reads it by the bare name, and WriteTo walks
// CounterNames, so counters that never came up print as 0.
const std::vector<std::string> kSingNames = {
    "SRT", "HRT",   "SPG",     "HPG",    "TAB",        "BLOCK",     "TMP",
    "CR",  "TBLON", "TBLHEAD", "SUMCOL", "HORZCOPYON", "CELLNOWRAP"};
// The empty name holds position 0, so that FONTSIZE is found at Kind 1. Inserting or moving a name
// shifts the counters behind it.
const std::vector<std::string> kIntegerNames = {"", "FONTSIZE", "BEGINCELL", "ENDCELL",
                                                "SUMCOLINT"};
const std::vector<std::string> kLongIntNames = {"", "FONTCOLOR"};
const std::vector<std::string> kDoubleNames = {
    "LINESPACE",  "LMARGIN",    "RMARGIN", "TMARGIN", "BMARGIN", "HORZPOS", "VERTPOS",
    "HORZPOSREL", "VERTPOSREL", "EXTLEAD", "LINDENT", "RINDENT", "DOUBLE"};
const std::vector<std::string> kBooleanNames = {"",          "BOLD",     "ITALIC",  "UNDERLINE",
                                                "STRIKEOUT", "PORTRAIT", "TABLEON", "TBLLINESON"};
// The classes counted by name, with the class each stands for.
const std::vector<std::pair<std::string, std::string>> kClassNames = {
    {"StrObj", "TCodeStrObj"},       {"TxtObj", "TCodeTxtObj"},     {"WrapObj", "TCodeWrapObj"},
    {"CellLineObj", "TCellLineObj"}, {"PosCodeObj", "TPosCodeObj"}, {"StregObj", "TStregObj"},
    {"BoxObj", "TBoxObj"},           {"PicObj", "TPicObj"},         {"TableObj", "TTableObj"},
    {"FontExtObj", "TFontExtObj"}};

// Every counter in output order.
std::vector<std::string> CounterNames() {
    std::vector<std::string> out;
    for (const auto& n : kSingNames) out.push_back("S:" + n);
    for (const auto& n : kIntegerNames) out.push_back("I:" + n);
    for (const auto& n : kLongIntNames) out.push_back("L:" + n);
    for (const auto& n : kDoubleNames) out.push_back("D:" + n);
    // Two counters per name; the suffixes must match those AnalysePart appends to its keys.
    for (const auto& n : kBooleanNames) {
        out.push_back("B:" + n + " on");
        out.push_back("B:" + n + " off");
    }
    for (const auto& c : kClassNames) out.push_back("C:" + c.first);
    return out;
}

}  // namespace

void TAnalyseObj::AnalysePart(const TPageObj& part) {
    for (const auto& line : part.Lines())
        for (const auto& c : line->Codes()) {
            const TObjBase* o = c.get();
            if (IsObjOfClass<TCodeSingObj>(o)) {
                const auto k = static_cast<const TCodeSingObj*>(o)->Kind;
                // A Kind past the end of the table is passed over without a count.
                if (k < kSingNames.size()) ++counts_["S:" + kSingNames[k]];
            } else if (IsObjOfClass<TCodeIntegerObj>(o)) {
                const auto k = static_cast<const TCodeIntegerObj*>(o)->Kind;
                if (k < kIntegerNames.size()) ++counts_["I:" + kIntegerNames[k]];
            } else if (IsObjOfClass<TCodeLongIntObj>(o)) {
                const auto k = static_cast<const TCodeLongIntObj*>(o)->Kind;
                if (k < kLongIntNames.size()) ++counts_["L:" + kLongIntNames[k]];
            } else if (IsObjOfClass<TCodeDoubleObj>(o)) {
                const auto k = static_cast<const TCodeDoubleObj*>(o)->Kind;
                if (k < kDoubleNames.size()) ++counts_["D:" + kDoubleNames[k]];
            } else if (IsObjOfClass<TCodeBooleanObj>(o)) {
                const auto* b = static_cast<const TCodeBooleanObj*>(o);
                if (b->Kind < kBooleanNames.size())
                    ++counts_["B:" + kBooleanNames[b->Kind] + (b->Value ? " on" : " off")];
            } else {
                // Other classes are matched by their class name text; one that is not in
                // kClassNames adds nothing.
                const std::string cls = o->ClassName();
                for (const auto& [name, className] : kClassNames)
                    if (cls == className) ++counts_["C:" + name];
            }
        }
}

// Counts are added to those already in the map, so a second call on the same object accumulates.
void TAnalyseObj::Analyse(const TDocuObj& d) {
    for (const auto& p : d.Pages) {
        AnalysePart(*p->Header->Page);
        AnalysePart(*p->Body->Page);
        AnalysePart(*p->Footer->Page);
    }
}

// Tries the prefixes in this order and returns the first entry found. The on or off suffix belongs
// to the name: "BOLD on" finds "B:BOLD on", while "BOLD" alone finds nothing and gives 0.
int TAnalyseObj::Count(const std::string& name) const {
    for (const std::string prefix : {"S:", "I:", "L:", "D:", "B:", "C:"}) {
        const auto it = counts_.find(prefix + name);
        if (it != counts_.end()) return it->second;
    }
    return 0;
}

void TAnalyseObj::WriteTo(std::ostream& f, int indent) const {
    f << Spaces(indent) << "****ANALYSE****" << PtrToHex(this) << "\n";
    for (const std::string& key : CounterNames()) {
        const auto it = counts_.find(key);
        const std::string count = std::to_string(it == counts_.end() ? 0 : it->second);
        // Right-aligns the count in seven places: 42 gets five blanks in front, and a longer
        // number is written whole. The two characters of the prefix are cut from the name.
        f << Spaces(indent + 3) << std::string(count.size() < 7 ? 7 - count.size() : 0, ' ')
          << count << " : <" << key.substr(2) << ">\n";
    }
}

}  // namespace lyro
