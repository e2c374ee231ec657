#pragma once
// The layout object that places tool-bar buttons side by side in groups: 8 pixels from the
// left, 4 between the buttons of a group, 16 between groups, in the order they were added.
// The controls are reached through a small geometry interface, so the rule is tested without
// windows.
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/objstream/objlist.h"

namespace lyro::app {

// Anything the layout can be given.
class TLayoutObject {
  public:
    virtual ~TLayoutObject() = default;
};

// A control: its geometry and visibility; apply moves and sizes it.
class TLayoutControl : public TLayoutObject {
  public:
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetWidth(int width) = 0;
};

class TAutoArrItemObj : public TObjBase {
  public:
    const char* ClassName() const override { return "TAutoArrItemObj"; }
    TLayoutObject* Data = nullptr;  // not owned
    int Left = 0;
    int Width = 0;
    int Top = 0;
    int Height = 0;
    int Group = 0;
    int Order = 0;
};

// Orders the items by the order in which they were added (then by group).
class TGrpSort : public TObjListSortBase {
  public:
    const char* ClassName() const override { return "TGrpSort"; }
    // The order number left-padded to 5 characters, then the group left-padded to 10.
    std::string GetKey(const TObjBase& item) const override;
};

class TAutoArrObj : public TObjBase {
  public:
    const char* ClassName() const override { return "TAutoArrObj"; }

    // Appends an item in the current group with the next order number.
    virtual void Add(int left, int top, TLayoutObject* data, int width, int height);
    void NextGroup() { ++group_; }
    // Raises Exception "TAutoArrObj.GetItemObj: Invalid index:" and the index outside the list.
    TAutoArrItemObj& GetItem(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    // Frees the items; the group starts at 0 again.
    void Clear();
    // Sorts the items (TGrpSort) and sets each item's left.
    void Arrange();

    int StartPos = 8;
    int GroupGap = 4;     // between the items of a group
    int BetweenGap = 16;  // between groups

  protected:
    std::vector<std::unique_ptr<TAutoArrItemObj>> items_;
    int group_ = 0;
};

class TAutoArrControlsObj : public TAutoArrObj {
  public:
    const char* ClassName() const override { return "TAutoArrControlsObj"; }
    // Only controls: any other object raises Exception
    // "TAutoArrControlsObj.Add MUST descend from TControl".
    void Add(int left, int top, TLayoutObject* data, int width, int height) override;
    void AddControl(TLayoutControl& control);
    // With onlyVisible the hidden controls' items are dropped first (so an emptied group
    // leaves no gap); then Arrange; with apply every control gets its item's left and width.
    void Layout(bool onlyVisible, bool apply);
};

}  // namespace lyro::app
