// The tree of protected blocks: building, heights, document order of its lines, the dump.
#include "print/engine/document/blocks.h"

#include "print/engine/elements/codes.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Keeps a tree of nested blocks, each below the root with a page of lines of its own. TBlockStruct
// moves its current block down to a new child on opening and back to the parent on closing. Each
// child records in AfterParLinNr which line of its parent it follows; Order merges lines and
// children from these numbers, and the searches for a last or preceding line build on that
// sequence. ComputeHeights sums the heights bottom up, so they reflect the tree as it stood at
// that call.
const char* TypeName(TBlockType t) {
    switch (t) {
        case bt_PageProtect:
            return "bt_PageProtect";
        case bt_Other:
            return "bt_Other";
        default:
            return "bt_None";
    }
}

const char* ActionName(TBlockAction a) {
    switch (a) {
        case bac_PageProtect:
            return "bac_PageProtect";
        case bac_WrBlock:
            return "bac_WrBlock";
        case bac_DropBlock:
            return "bac_DropBlock";
        default:
            return "bac_None";
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

}  // namespace

// --- one block -------------------------------------------------------------------------

TBlockObj::TBlockObj(std::string name, TBlockType type, TBlockObj* parent, double extraLeading,
                     const TSettingsRec& settings)
    : Name(std::move(name)),
      StartSettings(settings),
      EndSettings(settings),
      StartExtraLeading(extraLeading),
      EndExtraLeading(extraLeading),
      Parent(parent),
      BlockType(type) {
    // The root has no parent and gets no page here, which is why other methods test BlockPage
    // before using it.
    if (parent) {
        Trans = parent->Trans;
        BlockPage = std::make_unique<TPageObj>();
        BlockPage->DeleteLine(0);  // a block's page starts without lines
    }
}

TBlockObj::~TBlockObj() = default;

TBlockObj& TBlockObj::AddChild(const std::string& name, TBlockType type, double extraLeading,
                               const TSettingsRec& settings) {
    auto child = std::make_unique<TBlockObj>(name, type, this, extraLeading, settings);
    // The number is taken before the push, so it equals the child's index in Children.
    child->ParentListNr = static_cast<int>(Children.size());
    Children.push_back(std::move(child));
    // The list holds pointers, so this reference stays valid when later children make the list
    // grow.
    return *Children.back();
}

// Dropping a block marks its whole subtree as dropped. Any other action is set on this block
// alone, so a child that was dropped earlier stays dropped.
void TBlockObj::Close(TBlockAction action, const TSettingsRec& settings, double extraLeading) {
    if (action == bac_DropBlock)
        SetActionTree(action);
    else
        BlockAction = action;
    EndSettings = settings;
    EndExtraLeading = extraLeading;
    IsOpen = false;
}

void TBlockObj::SetActionTree(TBlockAction action) {
    BlockAction = action;
    for (auto& c : Children) c->SetActionTree(action);
}

// The search starts at the parent: a page-protected block does not count as its own ancestor.
bool TBlockObj::HasProtectedAncestor() const {
    for (const TBlockObj* p = Parent; p; p = p->Parent)
        if (p->BlockType == bt_PageProtect) return true;
    return false;
}

// A dropped child takes no room on the page, so it adds nothing to its parent's tree height.
void TBlockObj::ComputeHeights() {
    HeightPage = 0;
    if (BlockPage)
        for (const auto& l : BlockPage->Lines()) HeightPage += l->Height_Line;
    // HeightTree leaves out the block's own lines, so the full room needed is HeightPage plus
    // HeightTree. A child with 10 on its page and 5 in its tree adds 15 here.
    HeightTree = 0;
    for (auto& c : Children) {
        c->ComputeHeights();
        if (!c->IsDropped()) HeightTree += c->HeightPage + c->HeightTree;
    }
}

std::vector<TBlockObj::TItem> TBlockObj::Order() const {
    std::vector<TItem> items;
    const int count = BlockPage ? BlockPage->LineCount() : 0;
    std::size_t next = 0;
    const auto childrenAfter = [&](int line) {
        while (next < Children.size() && Children[next]->AfterParLinNr == line)
            items.push_back({nullptr, Children[next++].get()});
    };
    if (count > 0) childrenAfter(-1);
    for (int i = 0; i < count; ++i) {
        items.push_back({BlockPage->GetLine(static_cast<std::uint16_t>(i)), nullptr});
        childrenAfter(i);
    }
    while (next < Children.size()) items.push_back({nullptr, Children[next++].get()});
    return items;
}

// Searches backwards from the item before end. A child that yields no line is stepped over, and
// the search goes on with the item before it.
TLineObj* TBlockObj::LastBefore(const std::vector<TItem>& items, std::size_t end) const {
    for (std::size_t k = end; k-- > 0;) {
        if (items[k].Line) return items[k].Line;
        if (TLineObj* l = items[k].Child->LastLine()) return l;
    }
    return nullptr;
}

TLineObj* TBlockObj::LastLine() const {
    // A dropped block yields no line even if it holds some, so LastBefore passes over it.
    if (IsDropped()) return nullptr;
    const auto items = Order();
    return LastBefore(items, items.size());
}

// Callers give either a line or a child and leave the other null. The search covers the items
// ahead of it, then climbs to the parent with this block as the child to look before.
TLineObj* TBlockObj::ItemBefore(const TLineObj* line, const TBlockObj* child) const {
    const auto items = Order();
    // If the item is not found, the position stays behind the last item and the whole block is
    // searched.
    std::size_t at = items.size();
    for (std::size_t k = 0; k < items.size(); ++k)
        if ((line && items[k].Line == line) || (child && items[k].Child == child)) at = k;
    if (TLineObj* l = LastBefore(items, at)) return l;
    // Nothing of this block precedes: what precedes the block itself.
    if (Parent && Parent->Parent) return Parent->ItemBefore(nullptr, this);
    // A block directly under the root ends the climb here, with the line that preceded it on the
    // page when it was opened, or null if there was none.
    return Saved.LineBefore;
}

TLineObj* TBlockObj::LineBefore(const TLineObj* line) const {
    return ItemBefore(line, nullptr);
}

// Destroys the children with their subtrees, so pointers to them must not be used afterwards.
void TBlockObj::Clear() {
    Children.clear();
    if (BlockPage)
        while (BlockPage->LineCount() > 0) BlockPage->DeleteLine(0);
    TableHeadCopy.reset();
}

// Names run from the root down: a block B inside A gives "ROOT,A,B".
std::string TBlockObj::Path() const {
    return Parent ? Parent->Path() + "," + Name : Name;
}

std::string TBlockObj::ChildNames() const {
    std::vector<std::string> names;
    for (const auto& c : Children) names.push_back(c->Name);
    return Joined(names);
}

// The mapping must reach every table definition in the subtree, so the call recurses through the
// children.
void TBlockObj::SetTransform(const TTransObj* trans) {
    Trans = trans;
    if (TableDef) TableDef->SetMapping(trans);
    for (auto& c : Children) c->SetTransform(trans);
}

void TBlockObj::DumpToText(std::ostream& f, int indent) const {
    const std::string in = Spaces(indent);
    f << in << "****TBlock****" << PtrToHex(this) << '\n';
    DumpValue(f, indent, "BlockId=", Path());
    DumpValue(f, indent, "HeightPage=", DumpAmount(HeightPage));
    DumpValue(f, indent, "HeightTree=", DumpAmount(HeightTree));
    DumpValue(f, indent, "AfterParLinNr=", std::to_string(AfterParLinNr));
    // The root has no parent and writes an empty value.
    DumpValue(f, indent, "ParentBlock=", Parent ? Parent->Path() : std::string());
    DumpValue(f, indent, "ParentListNr=", std::to_string(ParentListNr));
    DumpValue(f, indent, "BlockType=", TypeName(BlockType));
    DumpValue(f, indent, "BlockAction=", ActionName(BlockAction));
    DumpValue(f, indent, "BlockPage=", BlockPage ? PtrToHex(BlockPage.get()) : std::string("nil"));
    const int lines = BlockPage ? BlockPage->LineCount() : 0;
    DumpValue(f, indent, "NrOfLines=", std::to_string(lines));
    for (int i = 0; i < lines; ++i) BlockPage->Lines()[i]->DumpToText(f, indent + 3);
    for (const auto& c : Children) c->DumpToText(f, indent + 5);
}

// --- the tree --------------------------------------------------------------------------

TBlockStruct::TBlockStruct()
    : root_(std::make_unique<TBlockObj>("ROOT", bt_None, nullptr, 0, TSettingsRec{})),
      current_(root_.get()) {}

// The new block becomes the current one, so the next block opened before a close is nested in it.
TBlockObj& TBlockStruct::OpenBlock(const std::string& name, TBlockType type, double extraLeading,
                                   const TSettingsRec& settings) {
    current_ = &current_->AddChild(name, type, extraLeading, settings);
    return *current_;
}

// Returns true when the block just closed was an outermost one, the signal on which EndBlock
// places the tree on the pages. False means that an enclosing block is still open or that none was
// open at all.
bool TBlockStruct::CloseBlock(TBlockAction action, const TSettingsRec& settings,
                              double extraLeading) {
    if (current_ == root_.get()) return false;  // the root is never closed
    current_->Close(action, settings, extraLeading);
    current_ = current_->Parent;
    return current_ == root_.get();
}

void TBlockStruct::Clear() {
    root_->Clear();
    // The current block may have been one of the children just destroyed, so the pointer goes back
    // to the root, which itself stays.
    current_ = root_.get();
}

void TBlockStruct::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "****TBlockStruct****" << '\n';
    root_->DumpToText(f, indent);
}

}  // namespace lyro
