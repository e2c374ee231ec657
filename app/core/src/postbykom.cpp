// The postcode register: reading the XML file into the sorted lists, the lookups, and the
// linking of the combos.
#include "app/core/postbykom.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/dateconv.h"
#include "store/util/exception.h"
#include "store/util/existence.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace {

// The [[noreturn]] matters: Equals and Less end with this call and have no return value after it.
[[noreturn]] void InvalidSortBy(const char* operation, TListSortType sortBy) {
    throw Exception(std::string(operation) + ": Value of \"SortBy\" is invalid. \"SortBy\" = " +
                    ListSortTypeName(sortBy) + ".");
}

[[noreturn]] void FileNotFound(const char* operation, const std::string& fileName) {
    throw Exception(std::string(operation) + ": XML file not found. Filename = '" + fileName +
                    "'.");
}

// Casting to a reference throws std::bad_cast when the item is of another type, so the items
// compared with each other must share one type.
template <class T>
const T& As(const TSortedObjBase& item) {
    return dynamic_cast<const T&>(item);
}

// The whole text as a decimal integer; fallback when it is not one.
long StrToIntDef(const std::string& text, long fallback) {
    // Leading zeros are harmless here: "0800" gives 800, and PostNrText puts the zero back.
    long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty() ? value : fallback;
}

// A decimal integer; 0 when missing or not a whole number.
long IntAttr(const pugi::xml_node& node, const char* name) {
    return StrToIntDef(TrimBoth(node.attribute(name).value()), 0);
}

// Expects a value from 0 to 65535, the range of the fields that take postcodes, municipality
// numbers and years.
std::uint16_t U16Attr(const pugi::xml_node& node, const char* name) {
    return static_cast<std::uint16_t>(IntAttr(node, name));
}

// A decimal number with "." as separator; 0 when missing or invalid ("24,4" among them).
double RateAttr(const pugi::xml_node& node, const char* name) {
    const std::string text = TrimBoth(node.attribute(name).value());
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format leaves out exponents: in "1e2" reading stops at the "e", so the whole text
    // is not used and the answer is 0.
    auto [p, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return ec == std::errc() && p == end ? value : 0;
}

// A missing child gives an empty text, because pugixml answers for a null node with empty values.
std::string ChildText(const pugi::xml_node& node, const char* name) {
    return TrimBoth(node.child(name).text().get());
}

// Every element of the name below node, in document order.
void Descendants(const pugi::xml_node& node, const char* name, std::vector<pugi::xml_node>& out) {
    // The search goes on below a matching element, so nested matches are found as well, after
    // their parent. Matches are appended to out, which is why callers that reuse a vector clear it
    // first.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (std::strcmp(c.name(), name) == 0) out.push_back(c);
        Descendants(c, name, out);
    }
}

// AddSorted wants a named pointer, so this wrapper lets callers pass a temporary. Anything
// AddSorted leaves in item is destroyed on return.
void AddTo(TSortedObjList& list, std::unique_ptr<TSortedObjBase> item) {
    list.AddSorted(item);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return DanishSameText(a, b);
}

// A text shorter than the prefix does not match, while an empty prefix matches every text;
// SelectByText therefore tests for an empty text first.
bool StartsIgnoringCase(const std::string& text, const std::string& prefix) {
    const std::string t = DanishUpper(text);
    const std::string p = DanishUpper(prefix);
    return t.compare(0, p.size(), p) == 0;
}

}  // namespace

const char* ListSortTypeName(TListSortType sortBy) {
    switch (sortBy) {
        case lstPost:
            return "lstPost";
        case lstCity:
            return "lstCity";
        case lstName:
            return "lstName";
        case lstNo:
            return "lstNo";
    }
    // Reached by a value outside the enumeration, so that InvalidSortBy can still build its
    // message.
    return "?";
}

// Pads to four digits, so 800 gives "0800". ByNavnChanged searches the postcode combo with this
// form.
std::string PostNrText(int postNr) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", postNr);
    return text;
}

// Tests the form alone, not whether the register holds the postcode; KeepsUnlistedText depends on
// that difference.
bool IsPostNrText(const std::string& text) {
    const std::string t = TrimBoth(text);
    return t.size() == 4 &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- items ---

bool TKomNrObj::Equals(const TSortedObjBase& item) const {
    return KomNr == As<TKomNrObj>(item).KomNr;
}
bool TKomNrObj::Less(const TSortedObjBase& item) const {
    return KomNr < As<TKomNrObj>(item).KomNr;
}
std::unique_ptr<TSortedObjBase> TKomNrObj::MakeCopy() const {
    return std::make_unique<TKomNrObj>(KomNr);
}
std::string TKomNrObj::ObjToStr() const {
    return std::to_string(KomNr);
}

// One class serves both the postcode list and the town list, and SortBy picks the field that
// Equals and Less compare. Only the SortBy of the left-hand item is consulted, so the items of a
// list and the key used to search it must have the same one.
TPostNrByNavnObj::TPostNrByNavnObj(TListSortType sortBy, std::uint16_t postNr,
                                   const std::string& byNavn)
    : SortBy(sortBy), PostNr(postNr), ByNavn(TrimBoth(byNavn)) {
    if (sortBy != lstPost && sortBy != lstCity) InvalidSortBy("TPostNrByNavnObj.Create", sortBy);
}
bool TPostNrByNavnObj::Equals(const TSortedObjBase& item) const {
    const auto& o = As<TPostNrByNavnObj>(item);
    if (SortBy == lstPost) return PostNr == o.PostNr;
    if (SortBy == lstCity) return SameIgnoringCase(ByNavn, o.ByNavn);
    InvalidSortBy("TPostNrByNavnObj.Equals", SortBy);
}
bool TPostNrByNavnObj::Less(const TSortedObjBase& item) const {
    const auto& o = As<TPostNrByNavnObj>(item);
    if (SortBy == lstPost) return PostNr < o.PostNr;
    if (SortBy == lstCity) return DanishCompare(ByNavn, o.ByNavn) < 0;
    InvalidSortBy("TPostNrByNavnObj.Less", SortBy);
}
// Copies the municipality numbers one by one, so the copy owns its own items and shares none with
// the original.
std::unique_ptr<TSortedObjBase> TPostNrByNavnObj::MakeCopy() const {
    auto copy = std::make_unique<TPostNrByNavnObj>(SortBy, PostNr, ByNavn);
    for (int i = 0; i < KomNrList.Count(); ++i)
        AddTo(copy->KomNrList, KomNrList.ItemAs<TKomNrObj>(i)->MakeCopy());
    return copy;
}
std::string TPostNrByNavnObj::ObjToStr() const {
    return PostNrText(PostNr) + " " + ByNavn;
}

bool TSatserObj::Equals(const TSortedObjBase& item) const {
    const auto& o = As<TSatserObj>(item);
    return KomNr == o.KomNr && Aar == o.Aar;
}
bool TSatserObj::Less(const TSortedObjBase& item) const {
    const auto& o = As<TSatserObj>(item);
    // Municipality first, then year: the rates of 101 for 2006 and 2007 both come before those of
    // 147 for 2005.
    return KomNr != o.KomNr ? KomNr < o.KomNr : Aar < o.Aar;
}
std::unique_ptr<TSortedObjBase> TSatserObj::MakeCopy() const {
    auto copy = std::make_unique<TSatserObj>();
    copy->KomNr = KomNr;
    copy->Aar = Aar;
    copy->AmtPct = AmtPct;
    copy->KommunePct = KommunePct;
    copy->KirkePct = KirkePct;
    copy->GrundskyldPr = GrundskyldPr;
    copy->AmtGrundskyldPr = AmtGrundskyldPr;
    return copy;
}
std::string TSatserObj::ObjToStr() const {
    return std::to_string(KomNr) + " " + std::to_string(Aar);
}

void TKomObj::AssignFields(const std::string& navn, std::uint16_t komNr, std::uint16_t nytNr,
                           std::uint16_t foersteAar, std::uint16_t sidsteAar,
                           std::uint16_t startAar) {
    // Checked before the first assignment, so an object with an unusable sort order throws with
    // its fields unchanged.
    if (SortBy != lstName && SortBy != lstNo) InvalidSortBy("TKomObj.AssignFields", SortBy);
    Navn = TrimBoth(navn);
    KomNr = komNr;
    NytNr = nytNr;
    FoersteAar = foersteAar;
    SidsteAar = sidsteAar;
    StartAar = startAar;
}
bool TKomObj::Equals(const TSortedObjBase& item) const {
    const auto& o = As<TKomObj>(item);
    if (SortBy == lstName) return SameIgnoringCase(Navn, o.Navn);
    if (SortBy == lstNo) return KomNr == o.KomNr;
    InvalidSortBy("TKomObj.Equals", SortBy);
}
bool TKomObj::Less(const TSortedObjBase& item) const {
    const auto& o = As<TKomObj>(item);
    if (SortBy == lstName) return DanishCompare(Navn, o.Navn) < 0;
    if (SortBy == lstNo) return KomNr < o.KomNr;
    InvalidSortBy("TKomObj.Less", SortBy);
}
std::unique_ptr<TSortedObjBase> TKomObj::MakeCopy() const {
    auto copy = std::make_unique<TKomObj>(SortBy);
    copy->AssignFields(Navn, KomNr, NytNr, FoersteAar, SidsteAar, StartAar);
    // AssignFields does not cover the rates, so they are copied separately here.
    for (int i = 0; i < SatsList.Count(); ++i)
        AddTo(copy->SatsList, SatsList.ItemAs<TSatserObj>(i)->MakeCopy());
    return copy;
}
std::string TKomObj::ObjToStr() const {
    return std::to_string(KomNr) + " " + Navn;
}

// The year is not part of the key: two changes between the same pair of numbers count as equal
// even when their FoersteAar differs.
bool TKomSkiftObj::Equals(const TSortedObjBase& item) const {
    const auto& o = As<TKomSkiftObj>(item);
    return GammelNr == o.GammelNr && NytNr == o.NytNr;
}
bool TKomSkiftObj::Less(const TSortedObjBase& item) const {
    const auto& o = As<TKomSkiftObj>(item);
    return GammelNr != o.GammelNr ? GammelNr < o.GammelNr : NytNr < o.NytNr;
}
std::unique_ptr<TSortedObjBase> TKomSkiftObj::MakeCopy() const {
    return std::make_unique<TKomSkiftObj>(GammelNr, NytNr, FoersteAar);
}
std::string TKomSkiftObj::ObjToStr() const {
    return std::to_string(GammelNr) + " -> " + std::to_string(NytNr);
}

// --- combos ---

TRegisterCombo::~TRegisterCombo() {
    // Takes this combo out of the register, which would otherwise be left with a pointer to a
    // destroyed object.
    SetLink(nullptr);
}

// Keeps the combo's link_ and the register's entry for its kind pointing at each other. A register
// has one place for each kind, so a combo already standing there loses its link to the newcomer.
void TRegisterCombo::SetLink(TPostByKomLink* link) {
    if (link_ == link) return;
    // The entry is cleared only if it is still this combo's own.
    if (link_ && link_->combos_[kind_] == this) link_->combos_[kind_] = nullptr;
    link_ = nullptr;
    if (link == nullptr) return;
    if (TRegisterCombo* previous = link->combos_[kind_]) previous->link_ = nullptr;
    link->combos_[kind_] = this;
    link_ = link;
}

// Selection and text are lost here, so a caller that wants to keep them must read them first, as
// LinkMunicipalities does.
void TRegisterCombo::FillItems(const TSortedObjList& list) {
    SelectIndex(-1);
    SetText("");
    ClearItems();
    for (int i = 0; i < list.Count(); ++i) {
        const auto& item = *list.ItemAs<TBaseObj>(i);
        if (IsAccepted(item)) AddItem(ItemText(item));
    }
}

int TRegisterCombo::IndexOfText(const std::string& text) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (SameIgnoringCase(Item(i), text)) return i;
    return -1;
}

// Selects the first item that begins with the text, ignoring case, and passes the change on to the
// linked combos only when the selection really moves. An empty text selects nothing.
void TRegisterCombo::SelectByText(const std::string& text) {
    int index = -1;
    if (!text.empty())
        for (int i = 0; i < ItemCount() && index < 0; ++i)
            if (StartsIgnoringCase(Item(i), text)) index = i;
    if (index == SelectedIndex()) return;
    SelectIndex(index);
    CallNotifyChange();
}

// Allows a postcode the register lacks, together with its town. The postcode combo keeps any four
// digits; the town combo keeps its text only while the postcode combo holds four digits that are
// not among its items. The two municipality kinds keep nothing unlisted.
bool TRegisterCombo::KeepsUnlistedText() const {
    if (kind_ == rckPostNr) return IsPostNrText(Text());
    if (kind_ != rckByNavn || !link_) return false;
    const TRegisterCombo* post = link_->combos_[rckPostNr];
    return post && IsPostNrText(post->Text()) && post->IndexOfText(TrimBoth(post->Text())) < 0;
}

// Listed text and text KeepsUnlistedText allows stay. Anything else gives way to DefaultValue when
// that is listed, and to an empty text when it is not.
void TRegisterCombo::DoExit() {
    if (IndexOfText(Text()) >= 0 || KeepsUnlistedText()) return;
    const int index = IndexOfText(DefaultValue);
    if (index >= 0)
        SelectIndex(index);
    else
        SetText("");
}

// Hands the change to the register, which knows the other combos and brings them into line. A
// combo without a link stands alone.
void TRegisterCombo::CallNotifyChange() {
    if (!link_) return;
    switch (kind_) {
        case rckPostNr:
            link_->PostNrChanged();
            break;
        case rckByNavn:
            link_->ByNavnChanged();
            break;
        case rckKomNavn:
            link_->KomNavnChanged();
            break;
        case rckKomNr:
            link_->KomNrChanged();
            break;
    }
}

// --- the register ---

TPostByKomLink::TPostByKomLink() {
    int y, m, d, h, mi, s, ms;
    // The current year is the starting value; SetAppYear can replace it.
    DecodeOleDate(NowOleDate(), y, m, d, h, mi, s, ms);
    appYear_ = static_cast<std::uint16_t>(y);
}

TPostByKomLink::~TPostByKomLink() {
    // The register does not own the combos, and they may outlive it. Without this their
    // destructors would reach into a register that is gone.
    for (TRegisterCombo* c : combos_)
        if (c) c->link_ = nullptr;
}

namespace {
// A file that is not there raises as FileNotFound does; one that cannot be seen raises its read
// fault, naming the file.
// named: the name as the caller gave it, for the message of a missing file.
void RefuseMissingFile(const char* where, const std::string& name, const std::string& named) {
    const PathPresence there = ProbeFile(name);
    if (there.CannotTell()) RaiseCannotTell("Filen", name, there.Errno);
    if (!there.Present()) FileNotFound(where, named);
}
}  // namespace

// Stores the name without reading the file. With loading set, presence is not checked here, and
// ActivateLink checks it before it reads.
void TPostByKomLink::SetXMLFile(const std::string& fileName, bool loading) {
    const std::string name = TrimBoth(fileName);
    if (name == TrimBoth(xmlFile_)) return;
    if (!loading) RefuseMissingFile("TPostByKomLink.SetXMLFile", name, fileName);
    xmlFile_ = name;
}

// Years up to 2000 are ignored. A new year counts from the next lookup on; the combos are not
// refilled here.
void TPostByKomLink::SetAppYear(std::uint16_t year) {
    if (year != appYear_ && year > 2000) appYear_ = year;
}

void TPostByKomLink::SetKomLinkToPostBy(bool value) {
    if (value == komLinkToPostBy_) return;
    komLinkToPostBy_ = value;
    // The postcode combo is preferred as the source, and the town combo serves when there is none.
    // Both may be missing, so the source can be null.
    LinkMunicipalities(combos_[rckPostNr] ? combos_[rckPostNr] : combos_[rckByNavn]);
}

void TPostByKomLink::ClearLists() {
    for (TSortedObjList* l : {&postList_, &cityList_, &nameList_, &numberList_, &skiftList_})
        l->DeleteAll(true);
    version_.clear();
}

// Reads the file only while mustRead_ is set, but refills the linked combos on every call.
void TPostByKomLink::ActivateLink() {
    if (mustRead_) {
        RefuseMissingFile("TPostByKomLink.ActivateLink", xmlFile_, xmlFile_);
        std::ifstream in(xmlFile_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) throw Exception("Kan ikke læse filen '" + xmlFile_ + "'.");
        ReadDocument(text.str());
        // Cleared last, so a read that throws is tried again on the next call.
        mustRead_ = false;
    }
    // List k fills combo k, so this order must follow the values of the combo kinds: postcode,
    // town, municipality name, municipality number.
    const std::array<const TSortedObjList*, 4> lists = {&postList_, &cityList_, &nameList_,
                                                        &numberList_};
    for (std::size_t k = 0; k < combos_.size(); ++k)
        if (combos_[k]) combos_[k]->FillItems(*lists[k]);
}

void TPostByKomLink::ReadDocument(const std::string& xmlText) {
    pugi::xml_document doc;
    // No document type is read, so no entity of the file's own is ever resolved.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        throw Exception("XML-fejl i '" + xmlFile_ + "' ved tegn " + std::to_string(parsed.offset) +
                        ": " + parsed.description());
    // The old lists go only after the new text has parsed, so an XML error leaves the register as
    // it was.
    ClearLists();
    const pugi::xml_node root = doc.document_element();
    version_ = root.child("Version").attribute("versno").value();

    // XMLParseType can leave out either half of the file; the lists of that half then stay empty.
    if (XMLParseType == xmlptAll || XMLParseType == xmlptPostCity) {
        std::vector<pugi::xml_node> postnumre;
        Descendants(root, "Postnummer", postnumre);
        std::vector<pugi::xml_node> komnumre;
        for (const pugi::xml_node& p : postnumre) {
            const std::uint16_t postNr = U16Attr(p, "postnr");
            const std::string byNavn = ChildText(p, "ByNavn");
            // Each postcode becomes two objects, one for each sort order. Both get their own
            // municipality numbers, because each list takes ownership of its items.
            auto byPost = std::make_unique<TPostNrByNavnObj>(lstPost, postNr, byNavn);
            auto byCity = std::make_unique<TPostNrByNavnObj>(lstCity, postNr, byNavn);
            komnumre.clear();
            Descendants(p, "KommuneNr", komnumre);
            for (const pugi::xml_node& k : komnumre) {
                const std::int32_t komNr = static_cast<std::int32_t>(IntAttr(k, "komnr"));
                AddTo(byPost->KomNrList, std::make_unique<TKomNrObj>(komNr));
                AddTo(byCity->KomNrList, std::make_unique<TKomNrObj>(komNr));
            }
            AddTo(postList_, std::move(byPost));
            AddTo(cityList_, std::move(byCity));
        }
    }

    if (XMLParseType == xmlptAll || XMLParseType == xmlptMunicipality) {
        std::vector<pugi::xml_node> kommuner, sub;
        Descendants(root, "Kommune", kommuner);
        for (const pugi::xml_node& k : kommuner) {
            const std::uint16_t komNr = U16Attr(k, "komnr");
            const std::uint16_t nytNr = U16Attr(k, "nytnr");
            const std::uint16_t foersteAar = U16Attr(k, "foersteAar");
            // A municipality with a new number, given by the attribute or by NytNr elements below
            // it, is recorded as a change of number only. It gets no entry in the name and number
            // lists.
            bool renumbered = false;
            if (nytNr != 0) {
                AddTo(skiftList_, std::make_unique<TKomSkiftObj>(komNr, nytNr, foersteAar));
                renumbered = true;
            }
            sub.clear();
            Descendants(k, "NytNr", sub);
            for (const pugi::xml_node& n : sub) {
                AddTo(skiftList_, std::make_unique<TKomSkiftObj>(komNr, U16Attr(n, "komnr"),
                                                                 U16Attr(n, "foersteAar")));
                renumbered = true;
            }
            if (renumbered) continue;
            // A municipality that keeps its number is entered as a change to itself, so a search
            // by old number finds an entry for it too.
            AddTo(skiftList_, std::make_unique<TKomSkiftObj>(komNr, komNr, foersteAar));
            auto byName = std::make_unique<TKomObj>(lstName);
            auto byNo = std::make_unique<TKomObj>(lstNo);
            // The new number is 0 here because the renumbered municipalities were passed over
            // above.
            for (TKomObj* o : {byName.get(), byNo.get()})
                o->AssignFields(ChildText(k, "KommuneNavn"), komNr, 0, foersteAar,
                                U16Attr(k, "sidsteAar"), U16Attr(k, "startAar"));
            sub.clear();
            Descendants(k, "KomPct", sub);
            for (const pugi::xml_node& r : sub) {
                auto rate = std::make_unique<TSatserObj>();
                rate->KomNr = komNr;
                rate->Aar = U16Attr(r, "aarstal");
                rate->AmtPct = RateAttr(r, "amtPct");
                rate->KommunePct = RateAttr(r, "kommunePct");
                rate->KirkePct = RateAttr(r, "kirkePct");
                rate->GrundskyldPr = RateAttr(r, "grundskyldPr");
                rate->AmtGrundskyldPr = RateAttr(r, "amtGrundskyldPr");
                // The copy must come first, since the move on the next line leaves rate null.
                AddTo(byNo->SatsList, rate->MakeCopy());
                AddTo(byName->SatsList, std::move(rate));
            }
            AddTo(nameList_, std::move(byName));
            AddTo(numberList_, std::move(byNo));
        }
    }
}

std::string TPostByKomLink::ByOfPostNr(int postNr) const {
    // Keeps the cast below from wrapping: 66336 would otherwise become 800 and find that postcode.
    if (postNr < 0 || postNr > 65535) return "";
    const TPostNrByNavnObj key(lstPost, static_cast<std::uint16_t>(postNr), "");
    const int i = postList_.Find(key);
    return i < 0 ? "" : postList_.ItemAs<TPostNrByNavnObj>(i)->ByNavn;
}

// The answer is -1 for an unknown town. Where several postcodes share a town name, it is the
// postcode of the entry that Find lands on.
int TPostByKomLink::PostNrOfBy(const std::string& byNavn) const {
    const TPostNrByNavnObj key(lstCity, 0, byNavn);
    const int i = cityList_.Find(key);
    return i < 0 ? -1 : cityList_.ItemAs<TPostNrByNavnObj>(i)->PostNr;
}

// The pointer belongs to the number list and is good only until the lists are cleared, which
// ReadDocument does. Null means an unknown number or one outside 16 bits.
const TKomObj* TPostByKomLink::KomOfNr(int komNr) const {
    TKomObj key(lstNo);
    key.KomNr = static_cast<std::uint16_t>(komNr);
    if (komNr < 0 || komNr > 65535) return nullptr;
    const int i = numberList_.Find(key);
    return i < 0 ? nullptr : numberList_.ItemAs<TKomObj>(i);
}

int TPostByKomLink::KomNrOfNavn(const std::string& navn) const {
    TKomObj key(lstName);
    key.Navn = TrimBoth(navn);
    const int i = nameList_.Find(key);
    if (i < 0) return -1;
    const TKomObj& kom = *nameList_.ItemAs<TKomObj>(i);
    // FoersteAar is the year from which the entry's own number gives way to NytNr, with 0 for no
    // such year. If it is 2007, an application year of 2006 answers with the entry's own number,
    // while 2007 looks up NytNr and gives -1 when that is not in the list.
    if (kom.FoersteAar != 0 && appYear_ >= kom.FoersteAar) {
        const TKomObj* next = KomOfNr(kom.NytNr);
        return next ? next->KomNr : -1;
    }
    return kom.KomNr;
}

std::string TPostByKomLink::KomNavnOfNr(int komNr) const {
    const TKomObj* kom = KomOfNr(komNr);
    if (!kom) return "";
    // The same year rule as in KomNrOfNavn. The step to the new number is taken once; the
    // FoersteAar of the municipality found there is not examined.
    if (kom->FoersteAar != 0 && appYear_ >= kom->FoersteAar) {
        const TKomObj* next = KomOfNr(kom->NytNr);
        return next ? next->Navn : "";
    }
    return kom->Navn;
}

// With the application year 2010, StartAar 2007 and FoersteAar 0 is current, but FoersteAar 2010
// is not. A missing startAar attribute is read as 0 and so is never current.
bool TPostByKomLink::IsCurrent(const TKomObj& kom) const {
    return (kom.FoersteAar == 0 || kom.FoersteAar > appYear_) && kom.StartAar > 2000 &&
           kom.StartAar <= appYear_;
}

// The town is set before the municipalities are linked, because LinkMunicipalities reads the
// town's text to choose among them.
void TPostByKomLink::PostNrChanged() {
    TRegisterCombo* post = combos_[rckPostNr];
    if (!post) return;
    if (TRegisterCombo* by = combos_[rckByNavn]) {
        const std::string text = post->Text();
        if (post->IndexOfText(text) < 0)
            by->SelectIndex(-1);
        else
            by->SelectIndex(by->IndexOfText(ByOfPostNr(StrToIntDef(TrimBoth(text), -1))));
    }
    LinkMunicipalities(post);
}

void TPostByKomLink::ByNavnChanged() {
    TRegisterCombo* by = combos_[rckByNavn];
    if (!by) return;
    if (TRegisterCombo* post = combos_[rckPostNr]) {
        const std::string text = by->Text();
        if (by->IndexOfText(text) < 0) {
            // A postcode the register lacks stays while its town is typed.
            if (!post->KeepsUnlistedText() || post->IndexOfText(TrimBoth(post->Text())) >= 0)
                post->SelectIndex(-1);
        } else {
            // PostNrText restores the leading zero, as the items are compared as texts: the number
            // 800 is looked for as "0800".
            const int postNr = PostNrOfBy(text);
            post->SelectIndex(postNr < 0 ? -1 : post->IndexOfText(PostNrText(postNr)));
        }
    }
    LinkMunicipalities(by);
}

// Selects the number that belongs to the chosen name, and clears it when the name is not listed.
// It needs both combos.
void TPostByKomLink::KomNavnChanged() {
    TRegisterCombo* navn = combos_[rckKomNavn];
    TRegisterCombo* nr = combos_[rckKomNr];
    if (!navn || !nr) return;
    const std::string text = navn->Text();
    if (navn->IndexOfText(text) < 0) {
        nr->SelectIndex(-1);
        return;
    }
    const int komNr = KomNrOfNavn(text);
    // Municipality numbers are compared as plain decimals without padding, unlike postcodes.
    nr->SelectIndex(komNr < 0 ? -1 : nr->IndexOfText(std::to_string(komNr)));
}

void TPostByKomLink::KomNrChanged() {
    TRegisterCombo* navn = combos_[rckKomNavn];
    TRegisterCombo* nr = combos_[rckKomNr];
    if (!navn || !nr) return;
    const std::string text = nr->Text();
    if (nr->IndexOfText(text) < 0) {
        navn->SelectIndex(-1);
        return;
    }
    // KomNavnOfNr follows a change of number, so the name selected can be that of the successor.
    const std::string name = KomNavnOfNr(StrToIntDef(TrimBoth(text), -1));
    navn->SelectIndex(name.empty() ? -1 : navn->IndexOfText(name));
}

// Refills the municipality combos. Unlinked, they offer the whole register and try to find their
// former texts again. Linked, they offer the municipalities of the postcode or town in source, and
// one of them is selected.
void TPostByKomLink::LinkMunicipalities(TRegisterCombo* source) {
    TRegisterCombo* navn = combos_[rckKomNavn];
    TRegisterCombo* nr = combos_[rckKomNr];
    if (!komLinkToPostBy_) {
        if (navn) navn->SetSorted(false);
        // Both texts must be read before FillItems, which clears them.
        const std::string navnText = navn ? navn->Text() : "";
        const std::string nrText = nr ? nr->Text() : "";
        if (navn) navn->FillItems(nameList_);
        if (nr) nr->FillItems(numberList_);
        if (navn) navn->SelectByText(navnText);
        if (nr) nr->SelectByText(nrText);
        return;
    }
    if (!source) return;
    const TPostNrByNavnObj* item = nullptr;
    if (source->Kind() == rckPostNr) {
        // 65535 lies outside the four-digit postcodes, so a text that is not a number matches none
        // of them.
        const int postNr = StrToIntDef(TrimBoth(source->Text()), 65535);
        const TPostNrByNavnObj key(lstPost, static_cast<std::uint16_t>(postNr), "");
        const int i = postList_.Find(key);
        if (i >= 0) item = postList_.ItemAs<TPostNrByNavnObj>(i);
    } else {
        const TPostNrByNavnObj key(lstCity, 0, source->Text());
        const int i = cityList_.Find(key);
        if (i >= 0) item = cityList_.ItemAs<TPostNrByNavnObj>(i);
    }
    // Emptied before the test for a found item, so an unknown postcode or town does not leave the
    // previous municipalities standing.
    for (TRegisterCombo* c : {navn, nr})
        if (c) {
            c->SelectIndex(-1);
            c->SetText("");
            c->ClearItems();
        }
    if (!item) return;
    for (int i = 0; i < item->KomNrList.Count(); ++i) {
        const TKomObj* kom = KomOfNr(item->KomNrList.ItemAs<TKomNrObj>(i)->KomNr);
        // A postcode may name a municipality the number list lacks, such as one that has been
        // renumbered.
        if (!kom) continue;
        if (navn && navn->IsAccepted(*kom)) navn->AddItem(navn->ItemText(*kom));
        if (nr && nr->IsAccepted(*kom)) nr->AddItem(nr->ItemText(*kom));
    }
    if (!navn) return;
    // Sorting is switched on before the search, because the index found below must fit the final
    // order of the items.
    navn->SetSorted(true);
    const std::string town = combos_[rckByNavn] ? DanishUpper(combos_[rckByNavn]->Text()) : "";
    int index = -1;
    for (int i = 0; i < navn->ItemCount() && index < 0; ++i) {
        const std::string name = DanishUpper(navn->Item(i));
        // Matches when the town begins with the municipality's name: "AARHUS C" picks "AARHUS".
        // Without a match the first item is taken.
        if (town.compare(0, name.size(), name) == 0) index = i;
    }
    if (index < 0 && navn->ItemCount() > 0) index = 0;
    if (index < 0) return;
    navn->SelectIndex(index);
    // Runs KomNavnChanged, which brings the number combo into line with the name just selected.
    navn->CallNotifyChange();
}

}  // namespace lyro::app
