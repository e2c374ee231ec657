/*
 * Writes the calls to the calculation library into an XML log, nested as the calls belong
 * together. BeginOperation opens an element, and Call then sends each call to Transfer for data
 * going in or to ReadBack for the other categories. Many library calls carry only indexes, so the
 * log remembers the elements last made for the preparation, paper, count and limits and hangs
 * later records beneath them. The nesting is therefore right only when calls arrive in the
 * library's own order, parent before child.
 */
#include "bridge/xmlcalllog.h"

#include <charconv>
#include <string_view>
#include <type_traits>

#include "bridge/logelements.h"
#include "bridge/recordtext.h"
#include "bridge/xmlrecords.h"

namespace lyro {
namespace {

// A position beyond the list reads as 0, so a call logged with too few arguments still gets its
// element.
int Arg(const std::vector<std::int64_t>& args, std::size_t i) {
    return i < args.size() ? static_cast<int>(args[i]) : 0;
}

// Tells whether T is among the variant's alternatives, because std::get_if does not compile for a
// type that is not.
template <class T, class V>
struct IsAlternative : std::false_type {};
template <class T, class... A>
struct IsAlternative<T, std::variant<A...>> : std::disjunction<std::is_same<T, A>...> {};

// The record when the call carried one of that type, else nullptr.
template <class R>
const R* As(const LoggedRecord& record) {
    // Asking for a type the variant does not list gives nullptr instead of a compile error.
    if constexpr (IsAlternative<const R*, LoggedRecord>::value) {
        const R* const* p = std::get_if<const R*>(&record);
        return p ? *p : nullptr;
    } else {
        return nullptr;
    }
}

// The result records of the compute calls, written straight into the operation's element.
template <class P>
void WriteResult(pugi::xml_node parent, P rec) {
    using R = std::remove_cv_t<std::remove_pointer_t<P>>;
    if constexpr (std::is_same_v<R, TDekSimAvanceOutput>)
        XMLAddDekSimAvanceOutput(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekStatusAktieOutput>)
        XMLAddDekStatusAktieOutput(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekStatusOblOutput>)
        XMLAddDekStatusOblOutput(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekOvsKursOvsNomNoteOutput>)
        XMLAddDekOvsKursOvsNomNoteOutput(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekRegnskabNoteROOutput>)
        XMLAddDekRegnskabNoteROOutput(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekTotalOvsOutput>)
        XMLAddDekTotalOvsOutput(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekAktieAvanceUdskrift>)
        XMLAddDekAktieAvanceUdskrift(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekObligationAvanceUdskrift>)
        XMLAddDekObligationAvanceUdskrift(parent, *rec);
    else if constexpr (std::is_same_v<R, TDekGenerelSkat>)
        XMLAddDekGenerelSkat(parent, *rec);
}

void WriteResultRecord(pugi::xml_node parent, const LoggedRecord& record) {
    std::visit(
        [&](const auto& held) {
            // An empty monostate means the call carried no record, and a null pointer is skipped
            // before it would be dereferenced.
            if constexpr (!std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
                if (held) WriteResult(parent, held);
        },
        record);
}

}  // namespace

// The innermost open operation, or the last one begun when none is open. An attribute or result
// that comes after EndOperation thus still lands in its operation.
pugi::xml_node XmlCallLog::Current() const {
    return open_.empty() ? latest_.Get() : open_.back().Get();
}

void XmlCallLog::BeginOperation(int, const std::string& element) {
    XmlLogNode node = log_.AddCallNode(element);
    open_.push_back(node);
    latest_ = node;
}

// An end without a matching begin is ignored, and latest_ is left as it is for Current to fall
// back on.
void XmlCallLog::EndOperation() {
    if (!open_.empty()) open_.pop_back();
}

void XmlCallLog::Attribute(const std::string& name, const std::string& value) {
    XMLAddAttr(Current(), name.c_str(), value);
}

void XmlCallLog::TextLine(const std::string& line) {
    if (log_.TextLog) log_.AppendTextLog(line);
}

void XmlCallLog::Call(int category, const char* exportName, const std::vector<std::int64_t>& args,
                      LoggedRecord record) {
    // Exports are logged without their leading underscore, so _Count_AarligOplAkt is compared and
    // written as Count_AarligOplAkt. The names tested in Transfer and ReadBack must be spelt that
    // way.
    std::string name(exportName);
    if (!name.empty() && name.front() == '_') name.erase(0, 1);
    // Transfers are logged only with XmlAll on, whatever the category switches say.
    if (category == kLogTransfer) {
        if (log_.XmlAll) Transfer(name, args, record);
    } else if (log_.Category(category)) {
        ReadBack(name, args, record);
    }
}

// Calls are told apart by name where the name is tested, otherwise by the type of record they
// carry. A prepare call sets prepare_, a share or bond record beneath it sets paper_, and
// movements, yearly rows and modified prices go under that paper.
void XmlCallLog::Transfer(const std::string& name, const std::vector<std::int64_t>& args,
                          const LoggedRecord& record) {
    const XmlLogNode call = open_.empty() ? latest_ : open_.back();
    if (name == "PrepareOverFoersel_TAktier") {
        prepare_ = call.Derive(
            LogPrepareAktier(call.Get(), Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3)));
    } else if (name == "PrepareOverFoersel_TObligation") {
        prepare_ =
            call.Derive(LogPrepareObligation(call.Get(), Arg(args, 0), Arg(args, 1), Arg(args, 2)));
    } else if (auto* aktie = As<TDekAktieRec>(record)) {
        paper_ = prepare_.Derive(LogAktieRec(prepare_.Get(), Arg(args, 0), *aktie));
    } else if (auto* obligation = As<TDekObligationRec>(record)) {
        paper_ = prepare_.Derive(LogObligationRec(prepare_.Get(), Arg(args, 0), *obligation));
    } else if (auto* bev = As<TDekBevagelseAktieRec>(record)) {
        LogBevagelseAktRec(paper_.Get(), Arg(args, 0), Arg(args, 1), *bev);
    } else if (auto* bevObl = As<TDekBevagelseOblRec>(record)) {
        LogBevagelseOblRec(paper_.Get(), Arg(args, 0), Arg(args, 1), *bevObl);
    } else if (auto* aarl = As<TDekAarligOplAktieRec>(record)) {
        // The list position (third argument), not the index sent.
        LogAarligOplAktRec(paper_.Get(), Arg(args, 2), Arg(args, 1), *aarl);
    } else if (auto* aarlObl = As<TDekAarligOplOblRec>(record)) {
        LogAarligOplOblRec(paper_.Get(), Arg(args, 2), Arg(args, 1), *aarlObl);
    } else if (auto* kurs = As<TDekModificeretKurs>(record)) {
        LogModificeretKurs(paper_.Get(), Arg(args, 0), *kurs);
    } else if (name == "OverFoer_TGraensePerson") {
        // The limits form a chain of their own: person, then limit record, then value, each hung
        // under the element the step before it left behind.
        graensePerson_ = call.Derive(LogGraensePerson(call.Get(), Arg(args, 0), Arg(args, 1)));
    } else if (auto* graense = As<TDekGraenseRec>(record)) {
        graenseRec_ = graensePerson_.Derive(
            LogGraenseRec(graensePerson_.Get(), Arg(args, 0), Arg(args, 1), *graense));
    } else if (auto* vardi = As<TDekGranseVardiRec>(record)) {
        LogGranseVardiRec(graenseRec_.Get(), Arg(args, 0), Arg(args, 1), *vardi);
    }
}

// Works like Transfer for data coming back: a count call opens the element that the rows received
// after it are placed in. The limit elements are shared with Transfer, so a new person here
// replaces the one remembered there.
void XmlCallLog::ReadBack(const std::string& name, const std::vector<std::int64_t>& args,
                          const LoggedRecord& record) {
    const XmlLogNode call = open_.empty() ? latest_ : open_.back();
    // The yearly count calls carry the paper's name as their record; without one the name is
    // logged as empty text.
    const auto* navn = As<std::string>(record);
    const std::string paperName = navn ? *navn : std::string();
    if (name == "Count_AarligOplAkt") {
        count_ =
            call.Derive(LogCountAarligOplAkt(call.Get(), Arg(args, 0), paperName, Arg(args, 1)));
    } else if (name == "Count_AarligOplObligation") {
        count_ = call.Derive(
            LogCountAarligOplObligation(call.Get(), Arg(args, 0), paperName, Arg(args, 1)));
    } else if (auto* aarl = As<TDekAarligOplAktieRec>(record)) {
        LogModtagAarligOplAktRec(count_.Get(), Arg(args, 1), *aarl);
    } else if (auto* aarlObl = As<TDekAarligOplOblRec>(record)) {
        LogModtagAarligOplOblRec(count_.Get(), Arg(args, 1), *aarlObl);
    } else if (name == "Modtag_TGraensePerson") {
        graensePerson_ =
            call.Derive(LogModtagGraensePerson(call.Get(), Arg(args, 0), Arg(args, 1)));
    } else if (auto* graense = As<TDekGraenseRec>(record)) {
        graenseRec_ = graensePerson_.Derive(
            LogModtagGraenseRec(graensePerson_.Get(), Arg(args, 1), *graense));
    } else if (auto* vardi = As<TDekGranseVardiRec>(record)) {
        LogModtagGranseVardiRec(graenseRec_.Get(), Arg(args, 2), *vardi);
    } else if (auto* query = As<TDekCountSalgsLinier>(record)) {
        // The code is a fixed-width field in the query record, so RecordText cuts it at its zero
        // byte.
        count_ = call.Derive(LogCountSalgLinier(call.Get(), Arg(args, 0), Arg(args, 1),
                                                RecordText(query->ISINKode), Arg(args, 2)));
    } else if (auto* line = As<TDekSalgLinie>(record)) {
        LogModtagSalgsLinie(count_.Get(), Arg(args, 1), *line);
    } else if (name == "Count_OverforselAktieNQ" || name == "Count_OverforselAktieInvNQ" ||
               name == "Count_OverforselOblNQ" || name == "Count_OverforselOblInvNQ") {
        // The four lists share one inner element, made by the first of them.
        if (name == "Count_OverforselAktieNQ")
            prepare_ = call.Derive(call.Get().append_child("BeregnOverfoerNQSkat"));
        // Count_OverforselAktieNQ has to come first: the other three hang under whatever prepare_
        // holds, which would otherwise be the element of an earlier preparation.
        count_ = prepare_.Derive(LogCountOverforsel(prepare_.Get(), name.c_str(), Arg(args, 0)));
    } else if (auto* akt = As<TDekAktRec>(record)) {
        // The element takes the call's name, so the same record type read by different calls can
        // still be told apart.
        XMLAddDekAktRec(count_.Get().append_child(name.c_str()), *akt);
    } else if (auto* inv = As<TDekInvRec>(record)) {
        XMLAddDekInvRec(count_.Get().append_child(name.c_str()), *inv);
    } else if (auto* obl = As<TDekOblRec>(record)) {
        XMLAddDekOblRec(count_.Get().append_child(name.c_str()), *obl);
    } else {
        // What is left are the compute calls; a record type WriteResult does not know adds
        // nothing.
        WriteResultRecord(call.Get(), record);
    }
}

void XmlCallLog::Result(int category, const std::string& name, double value) {
    if (!log_.Category(category)) return;
    constexpr std::string_view kNyeStykvaerdier = "Modtag_NyeStykvaerdier:";
    // Only names that start with this prefix are logged here; values under other names are
    // dropped.
    if (name.rfind(kNyeStykvaerdier, 0) != 0) return;
    int bev = 0;
    const char* first = name.data() + kNyeStykvaerdier.size();
    // The movement number follows the colon: Modtag_NyeStykvaerdier:3 gives 3. With no digits
    // there, or a number too large for an int, bev keeps its 0.
    std::from_chars(first, name.data() + name.size(), bev);
    LogModtagNyeStykvaerdier(Current(), bev, value);
}

}  // namespace lyro
