#pragma once
// Protected blocks of a print document: named groups of lines collected apart while they are
// open and placed on the pages only when the outermost block ends. Blocks nest into a tree
// under the root "ROOT"; a page-protected block starts on a new page when it does not fit on
// the current one, and a dropped block places nothing. Heights are centimetres.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "print/engine/document/containers.h"
#include "print/engine/document/settings.h"

namespace lyro {

class TTransObj;

enum TBlockType : std::uint8_t { bt_None = 0, bt_PageProtect = 1, bt_Other = 2 };
enum TBlockAction : std::uint8_t {
    bac_None = 0,
    bac_PageProtect = 1,
    bac_WrBlock = 2,
    bac_DropBlock = 3
};

// Where the document stood when a block was opened, given back when it ends.
struct TBlockPosition {
    std::uint16_t PageNo = 0, LineNo = 0, CodeNo = 0;
    TLineObj* LineBefore = nullptr;  // the line before the block on Page, or none
    TPageObj* Page = nullptr;        // the page part the block's first line came from
    double Baseline = 0, Ascent = 0, Descent = 0, CurrentY = 0;
};

class TBlockObj {
  public:
    TBlockObj(std::string name, TBlockType type, TBlockObj* parent, double extraLeading,
              const TSettingsRec& settings);
    ~TBlockObj();
    TBlockObj(const TBlockObj&) = delete;
    TBlockObj& operator=(const TBlockObj&) = delete;

    // A new open child after the existing ones, with an empty page and this block's mapping.
    TBlockObj& AddChild(const std::string& name, TBlockType type, double extraLeading,
                        const TSettingsRec& settings);
    // Closes the block with its action and end values; bac_DropBlock drops the whole subtree.
    void Close(TBlockAction action, const TSettingsRec& settings, double extraLeading);
    // The action for this block and every descendant.
    void SetActionTree(TBlockAction action);
    bool IsDropped() const { return BlockAction == bac_DropBlock; }
    // A parent, grandparent ... is page-protected.
    bool HasProtectedAncestor() const;
    // HeightPage and HeightTree of this block and its whole subtree.
    void ComputeHeights();
    // The block's last line in document order; nullptr for a dropped block or one without
    // lines in its subtree.
    TLineObj* LastLine() const;
    // The line before a line of this block's page in document order (children attached
    // before it, then the block's own earlier lines, then what precedes the block); nullptr
    // when nothing does. A line not on the page is taken as one after the last line.
    TLineObj* LineBefore(const TLineObj* line) const;
    // Frees the children and empties the page (the lines placed from it live on in the pages).
    void Clear();
    // Names from the root down, joined by ",".
    std::string Path() const;
    // The children's names, joined by ",".
    std::string ChildNames() const;
    // The mapping of the whole subtree.
    void SetTransform(const TTransObj* trans);
    // "****TBlock****" and the block's fields and lines; its children indented by 5 more.
    void DumpToText(std::ostream& f, int indent) const;

    std::string Name;
    bool IsOpen = true;
    std::vector<std::unique_ptr<TBlockObj>> Children;
    TSettingsRec StartSettings, EndSettings;
    double StartExtraLeading = 0, EndExtraLeading = 0;
    TBlockObj* Parent = nullptr;
    int ParentListNr = 0;    // index in the parent's children
    int AfterParLinNr = -1;  // line of the parent's page after which the block begins
    const TTransObj* Trans = nullptr;
    TBlockType BlockType = bt_None;
    TBlockAction BlockAction = bac_None;
    std::unique_ptr<TPageObj> BlockPage;  // the block's own lines; none for the root
    TBlockPosition Saved;
    double HeightPage = 0, HeightTree = 0;
    std::unique_ptr<TTableObj> TableDef;         // the table in force when the block opened
    std::unique_ptr<TTblHeadObj> TableHeadCopy;  // a table head defined inside the block

    // The block's lines and children in document order (the order of the replay): children
    // attached before the first line, then each line followed by the next children attached
    // after it, then the children left over; a block without lines: its children in order.
    struct TItem {
        TLineObj* Line = nullptr;
        TBlockObj* Child = nullptr;
    };
    std::vector<TItem> Order() const;

  private:
    // The last line of the items before end (dropped children give none).
    TLineObj* LastBefore(const std::vector<TItem>& items, std::size_t end) const;
    // The line before a line or a child of this block in document order.
    TLineObj* ItemBefore(const TLineObj* line, const TBlockObj* child) const;
};

class TBlockStruct {
  public:
    TBlockStruct();

    // A child of the current block, which it becomes.
    TBlockObj& OpenBlock(const std::string& name, TBlockType type, double extraLeading,
                         const TSettingsRec& settings);
    // Closes the current block; its parent becomes current. True when that is the root.
    bool CloseBlock(TBlockAction action, const TSettingsRec& settings, double extraLeading);
    TBlockObj& Root() { return *root_; }
    const TBlockObj& Root() const { return *root_; }
    TBlockObj& Current() { return *current_; }
    bool AnyOpen() const { return current_ != root_.get(); }
    // Back to the bare root.
    void Clear();
    void SetTransform(const TTransObj* trans) { root_->SetTransform(trans); }
    // "****TBlockStruct****", then the tree from the root down.
    void DumpToText(std::ostream& f, int indent) const;

  private:
    std::unique_ptr<TBlockObj> root_;
    TBlockObj* current_;
};

}  // namespace lyro
