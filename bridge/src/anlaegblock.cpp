// The customer block, its validator and its loader.
#include "bridge/anlaegblock.h"

#include "domain/domainclasses.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "store/objstream/bookmarks.h"

namespace lyro {

TAnlaegDataBlockObj::TAnlaegDataBlockObj() {
    SetBookMarkStr(kAnlaegBlockName);
}

TAnlaegDataBlockObj::~TAnlaegDataBlockObj() = default;

std::unique_ptr<TObjBase> TAnlaegDataBlockObj::Clone() const {
    auto copy = std::make_unique<TAnlaegDataBlockObj>();
    AssignTo(*copy);
    return copy;
}

// The caller keeps ownership and must keep the customer alive while the block uses it. Any owned
// customer is destroyed first, so never lend the block the one it already owns.
void TAnlaegDataBlockObj::LendKunde(TKunde* kunde) {
    owned_.reset();
    kunde_ = kunde;
}

// kunde_ is the pointer the other methods read; owned_ only governs lifetime. Passing null empties
// the block.
void TAnlaegDataBlockObj::SetKunde(std::unique_ptr<TKunde> kunde) {
    owned_ = std::move(kunde);
    kunde_ = owned_.get();
}

// A lent customer is not handed out: the result is then null and the loan stays in place.
std::unique_ptr<TKunde> TAnlaegDataBlockObj::ReleaseKunde() {
    if (kunde_ == owned_.get()) kunde_ = nullptr;
    return std::move(owned_);
}

void TAnlaegDataBlockObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    auto& d = DestAs<TAnlaegDataBlockObj>(dest);
    // Without this exit, assigning a block to itself would replace a lent customer with an owned
    // clone.
    if (&d == this) return;
    d.SetKunde(kunde_ != nullptr ? CloneAs(*kunde_) : nullptr);
}

bool TAnlaegDataBlockObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdDataBlockObj::IsEqual(other)) return false;
    const TKunde* theirs = static_cast<const TAnlaegDataBlockObj*>(other)->kunde_;
    // Two empty blocks match; an empty and a filled one differ.
    const bool same =
        kunde_ == nullptr || theirs == nullptr ? kunde_ == theirs : kunde_->IsEqual(theirs);
    return same || !NotEqual();
}

void TAnlaegDataBlockObj::Store(TStrmDskObj& strm) {
    // Checked before the base part is written, so a refused block leaves nothing in the stream.
    // Load always expects a customer after the base part.
    if (kunde_ == nullptr) throw EObjError("TAnlaegDataBlockObj.Store: no customer");
    TPrvdDataBlockObj::Store(strm);
    kunde_->Store(strm);
}

void TAnlaegDataBlockObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    SetKunde(strm.ReadNextAs<TKunde>());
}

void TAnlaegDataBlockObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdDataBlockObj::DumpToText(f, indent);
    if (kunde_ != nullptr) kunde_->DumpToText(f, indent + 3);
}

bool TAnlaegValidatorObj::Validate(const std::string& headerStr,
                                   const TStrmBookMarkHeader& bookMarkHeader) {
    if (!TPrvdBlockHeaderValidatorObj::Validate(headerStr, bookMarkHeader)) return false;
    // Older versions and the current one pass; newer ones are refused.
    return bookMarkHeader.Version <= kCustomerFileVersion;
}

std::unique_ptr<TObjStrmBase> TAnlaegObjLoad::CreateObj(std::int16_t id, TStrmDskObj& strm) {
    // The base loader gets the first try at an id; what neither it nor this block claims goes to
    // the domain classes.
    if (auto obj = TPrvdObjLoad::CreateObj(id, strm)) return obj;
    if (id == TAnlaegDataBlockObj::kId) return strm.LoadNew<TAnlaegDataBlockObj>();
    return CreateDomainObj(id, strm);
}

}  // namespace lyro
