// The settings record, its codes and the settings marker.
#include "print/engine/document/settings.h"

#include <ostream>

#include "print/engine/document/component.h"
#include "print/engine/elements/line.h"
#include "store/util/amount.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// The pointer is a function-local static returned by reference, so registering and reading share
// one slot. It is null until the first registration.
TActivePrintComponent*& Slot() {
    static TActivePrintComponent* active = nullptr;
    return active;
}

}  // namespace

// Only the pointer is kept, without ownership: the component must stay alive while registered,
// because InitSettingsRec calls through it. A later call replaces the earlier component, and null
// clears the slot.
void RegisterActivePrintComponent(TActivePrintComponent* component) {
    Slot() = component;
}
TActivePrintComponent* ActivePrintComponent() {
    return Slot();
}

// Only the side margins and the orientation come from the active component. Every other field, or
// the whole record when none is registered, stays as TSettingsRec constructs it.
TSettingsRec InitSettingsRec() {
    TSettingsRec r;
    if (const TActivePrintComponent* c = ActivePrintComponent()) {
        r.LMargin = c->LeftMargin();
        r.RMargin = c->RightMargin();
        r.Orientation = c->PrintOrient();
    }
    return r;
}

// Emits a code for each covered field where rec differs from ref, or for all of them when all is
// set. With all false, a FontSize of 12 against 10 and the rest equal gives a single FONTSIZE code
// holding 12; equal records give an empty list.
CodeList SettingsCodesOf(const TSettingsRec& rec, const TSettingsRec& ref, bool all,
                         bool fontOnly) {
    CodeList out;
    // The comparison is exact, with no tolerance, so even a tiny rounding difference produces a
    // code.
    auto dbl = [&](std::uint8_t kind, double v, double r) {
        if (all || v != r) out.push_back(SharedCode(TCodeDoubleObj(kind, v)));
    };
    auto boolean = [&](std::uint8_t kind, bool v, bool r) {
        if (all || v != r) out.push_back(SharedCode(TCodeBooleanObj(kind, v)));
    };
    if (!fontOnly) {
        dbl(DoubleKind::LINESPACE, rec.LineSpace, ref.LineSpace);
        dbl(DoubleKind::LMARGIN, rec.LMargin, ref.LMargin);
        dbl(DoubleKind::RMARGIN, rec.RMargin, ref.RMargin);
        dbl(DoubleKind::TMARGIN, rec.TMargin, ref.TMargin);
        dbl(DoubleKind::BMARGIN, rec.BMargin, ref.BMargin);
        dbl(DoubleKind::LINDENT, rec.LIndent, ref.LIndent);
        dbl(DoubleKind::RINDENT, rec.RIndent, ref.RIndent);
    }
    if (all || rec.FontName != ref.FontName)
        out.push_back(SharedCode(TCodeTxtObj(TxtKind::FONTNAME, rec.FontName)));
    if (all || rec.FontSize != ref.FontSize)
        out.push_back(SharedCode(TCodeIntegerObj(IntegerKind::FONTSIZE, rec.FontSize)));
    boolean(BooleanKind::BOLD, rec.Bold, ref.Bold);
    boolean(BooleanKind::ITALIC, rec.Italic, ref.Italic);
    boolean(BooleanKind::UNDERLINE, rec.Underline, ref.Underline);
    boolean(BooleanKind::STRIKEOUT, rec.StrikeOut, ref.StrikeOut);
    if (all || rec.FontColor != ref.FontColor)
        out.push_back(SharedCode(TCodeLongIntObj(LongIntKind::FONTCOLOR, rec.FontColor)));
    // fontOnly wins over all here, as it does for the margins above. The code carries true for
    // poPortrait and false for any other value.
    if (!fontOnly && (all || rec.Orientation != ref.Orientation))
        out.push_back(
            SharedCode(TCodeBooleanObj(BooleanKind::PORTRAIT, rec.Orientation == poPortrait)));
    return out;
}

void TSettingsObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    DestAs<TSettingsObj>(dest).Rec = Rec;
}

bool TSettingsObj::IsEqual(const TObjBase* other) const {
    // The cast runs only after the base comparison has succeeded, and relies on it to turn away
    // objects of another class.
    return TCodeBaseObj::IsEqual(other) && static_cast<const TSettingsObj*>(other)->Rec == Rec;
}

void TSettingsObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "****" << GetDescription() << "****\n";
    DumpSettingsRec(f, indent, Rec);
}

CodeList TSettingsLeadObj::AllSettingsCodes(bool fontOnly) const {
    // The record serves as its own reference, which works because all is true and the differences
    // are then never consulted.
    return SettingsCodesOf(*rec_, *rec_, true, fontOnly);
}

void TSettingsLeadObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    DestAs<TSettingsLeadObj>(dest).rec_ = rec_;
}

bool TSettingsLeadObj::IsEqual(const TObjBase* other) const {
    // The records are compared by content, so two leads with separate but equal records match.
    return TCodeBaseObj::IsEqual(other) &&
           *static_cast<const TSettingsLeadObj*>(other)->rec_ == *rec_;
}

void TSettingsLeadObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "****" << GetDescription() << "****\n";
    DumpSettingsRec(f, indent, *rec_);
}

// Returns the position of the first lead in the line's special object list, or -1 when there is
// none, so test the result before using it as an index.
int FindSettingsLead(const TLineObj& line) {
    const TObjList& list = line.SpecObjList();
    for (int i = 0; i < list.Count(); ++i)
        if (IsObjOfClass<TSettingsLeadObj>(list.GetItem(i))) return i;
    return -1;
}

void DumpSettingsRec(std::ostream& f, int indent, const TSettingsRec& r) {
    auto line = [&](const char* name, const std::string& value) {
        // The name is laid in at 3 and the value at 20. A nine-letter name such as UNDERLINE ends
        // at 11, so the values line up.
        f << Spaces(indent) << OverlayStr(OverlayStr("", name, 3), value, 20) << "\n";
    };
    // Trimming removes padding that would push the number away from the value column.
    auto amount = [](double v) { return TrimBoth(FormatAmount(10, 3, true, v)); };
    auto flag = [](bool b) { return std::string(b ? "TRUE" : "FALSE"); };
    line("LINESPACE", amount(r.LineSpace));
    line("OLMARGIN", amount(r.LMargin));
    line("ORMARGIN", amount(r.RMargin));
    line("OTMARGIN", amount(r.TMargin));
    line("OBMARGIN", amount(r.BMargin));
    line("FONTNAME", r.FontName);
    line("FONTSIZE", std::to_string(r.FontSize));
    line("BOLD", flag(r.Bold));
    line("ITALIC", flag(r.Italic));
    line("UNDERLINE", flag(r.Underline));
    line("STRIKEOUT", flag(r.StrikeOut));
    line("FONTCOLOR", std::to_string(r.FontColor));
    line("ORIENT", r.Orientation == poPortrait ? "Portrait" : "LandScape");
}

}  // namespace lyro
