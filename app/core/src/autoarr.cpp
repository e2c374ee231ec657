/*
 * Places items side by side in a single row, working on its own records of their positions and
 * sizes rather than on the controls. Records are appended with a running order number, sorted by a
 * text key and then given new left edges from StartPos onwards. For controls, hidden ones can be
 * dropped first, and the results reach the real controls only in a last, optional step.
 */
#include "app/core/autoarr.h"

#include <algorithm>

#include "store/util/exception.h"
#include "store/util/strutil.h"

namespace lyro::app {

std::string TGrpSort::GetKey(const TObjBase& item) const {
    const auto& it = static_cast<const TAutoArrItemObj&>(item);
    // Padding makes text comparison follow the numbers: unpadded, "10" would sort before "9".
    // Order leads, so Group decides only between equal orders.
    return PadLeft(std::to_string(it.Order), 5) + PadLeft(std::to_string(it.Group), 10);
}

void TAutoArrObj::Add(int left, int top, TLayoutObject* data, int width, int height) {
    auto item = std::make_unique<TAutoArrItemObj>();
    item->Data = data;
    item->Left = left;
    item->Top = top;
    item->Width = width;
    item->Height = height;
    item->Group = group_;
    item->Order = Count();
    items_.push_back(std::move(item));
}

TAutoArrItemObj& TAutoArrObj::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("TAutoArrObj.GetItemObj: Invalid index:" + std::to_string(index));
    return *items_[static_cast<std::size_t>(index)];
}

void TAutoArrObj::Clear() {
    items_.clear();
    group_ = 0;
}

void TAutoArrObj::Arrange() {
    if (items_.empty()) return;
    const TGrpSort sorter;
    std::stable_sort(items_.begin(), items_.end(), [&](const auto& a, const auto& b) {
        return sorter.GetKey(*a) < sorter.GetKey(*b);
    });
    int x = StartPos;
    int group = items_.front()->Group;
    items_.front()->Left = x;
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const TAutoArrItemObj& prev = *items_[i - 1];
        TAutoArrItemObj& item = *items_[i];
        // The step is the previous item's width plus a gap chosen by whether the group changed, so
        // the second item lands at StartPos + first width + gap.
        x += prev.Width + (item.Group == group ? GroupGap : BetweenGap);
        group = item.Group;
        item.Left = x;
    }
}

void TAutoArrControlsObj::Add(int left, int top, TLayoutObject* data, int width, int height) {
    if (dynamic_cast<TLayoutControl*>(data) == nullptr)
        throw Exception("TAutoArrControlsObj.Add MUST descend from TControl");
    TAutoArrObj::Add(left, top, data, width, height);
}

void TAutoArrControlsObj::AddControl(TLayoutControl& control) {
    Add(control.Left(), control.Top(), &control, control.Width(), control.Height());
}

void TAutoArrControlsObj::Layout(bool onlyVisible, bool apply) {
    if (items_.empty()) return;
    if (onlyVisible) {
        // Hidden controls lose their records for good, so a later Layout does not bring them back.
        // The unchecked cast relies on the type test in Add.
        std::erase_if(items_, [](const auto& item) {
            return !static_cast<TLayoutControl*>(item->Data)->Visible();
        });
    }
    Arrange();
    if (!apply) return;
    for (const auto& item : items_) {
        auto* control = static_cast<TLayoutControl*>(item->Data);
        control->SetLeft(item->Left);
        control->SetWidth(item->Width);
    }
}

}  // namespace lyro::app
