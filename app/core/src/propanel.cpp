/*
 * Lays out a panel's children again when the panel changes size, keeping columns and rows in
 * proportion. The first Resize with children records, for each axis, their order, edges, gaps,
 * margin and size ratios against a reference size. Every stretch then computes from that record
 * instead of the current rectangles, so rounding does not build up over many resizes. Records are
 * matched to children by index, so the caller must pass the children in the same order each time.
 */
#include "app/core/propanel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "store/util/amount.h"
#include "store/util/exception.h"

namespace lyro::app {
namespace {

int& Pos(TRectI& r, bool horizontal) {
    return horizontal ? r.Left : r.Top;
}
int& Len(TRectI& r, bool horizontal) {
    return horizontal ? r.Width : r.Height;
}

// Equal edges must be adjacent: {0, 0, 120} gives 2. The minimum of 1 keeps the division by count
// in Stretch defined.
int Count(const std::vector<int>& sortedEdges) {
    int n = 0;
    for (std::size_t i = 0; i < sortedEdges.size(); ++i)
        if (i == 0 || sortedEdges[i] != sortedEdges[i - 1]) ++n;
    return std::max(n, 1);
}

}  // namespace

// Needs at least one child, because the last entry of order is read; Resize returns before this on
// an empty list. edge, ratio, size and gap are indexed by child, while order holds child indexes
// by ascending edge.
void TProPanelLayout::Record(Axis& a, std::vector<TRectI>& c, bool horizontal, bool join,
                             int reference) {
    const int n = static_cast<int>(c.size());
    auto sortByEdge = [&] {
        a.edge.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            if (Pos(c[i], horizontal) < 0) Pos(c[i], horizontal) = 0;
            a.edge[i] = Pos(c[i], horizontal);
        }
        a.order.resize(n);
        std::iota(a.order.begin(), a.order.end(), 0);
        std::stable_sort(a.order.begin(), a.order.end(),
                         [&](int x, int y) { return a.edge[x] < a.edge[y]; });
        std::vector<int> sorted;
        for (int i : a.order) sorted.push_back(a.edge[i]);
        a.count = Count(sorted);
    };
    sortByEdge();
    if (join && n >= 2) {
        // A child that starts before the previous one ends joins its column (row).
        for (int k = 1; k < n; ++k) {
            TRectI& prev = c[a.order[k - 1]];
            // prev may already have been moved, and the test uses its new position: with starts 0,
            // 30, 60 and lengths of 50, the second moves to 0 and the third stays, as 60 is not
            // below 0 + 50.
            TRectI& cur = c[a.order[k]];
            if (Pos(cur, horizontal) < Pos(prev, horizontal) + Len(prev, horizontal))
                Pos(cur, horizontal) = Pos(prev, horizontal);
        }
        // Joining moved children, so edges, order and count must be taken again before gaps are
        // derived from them.
        sortByEdge();
    }
    a.ratio.assign(n, 0);
    a.size.assign(n, 0);
    a.gap.assign(n, 0);
    for (int k = 0; k < n; ++k) {
        const int i = a.order[k];
        a.ratio[i] = reference > 0
                         ? RoundDecimals(4, static_cast<double>(Len(c[i], horizontal)) / reference)
                         : 0;
        a.size[i] = Len(c[i], horizontal);
        // Between children with the same edge this is minus the size; Place reads the gap just
        // where the edges differ.
        if (k + 1 < n) a.gap[i] = a.edge[a.order[k + 1]] - a.edge[i] - a.size[i];
    }
    const int last = a.order[n - 1];
    a.margin = reference - a.edge[last] - a.size[last];
    a.first = a.edge[a.order[0]];
}

void TProPanelLayout::Place(const Axis& a, std::vector<TRectI>& c, bool horizontal) {
    for (std::size_t k = 0; k < a.order.size(); ++k) {
        TRectI& r = c[a.order[k]];
        if (k == 0) {
            Pos(r, horizontal) = a.first;
            continue;
        }
        const int p = a.order[k - 1];
        TRectI& prev = c[p];
        Pos(r, horizontal) = a.edge[p] == a.edge[a.order[k]]
                                 ? Pos(prev, horizontal)
                                 : Pos(prev, horizontal) + Len(prev, horizontal) + a.gap[p];
    }
}

void TProPanelLayout::Stretch(Axis& a, std::vector<TRectI>& c, bool horizontal, int extent) {
    for (int i : a.order)
        Len(c[i], horizontal) = static_cast<int>(std::lround(extent * a.ratio[i]));
    Place(a, c, horizontal);
    int far = 0;
    for (TRectI& r : c) far = std::max(far, Pos(r, horizontal) + Len(r, horizontal));
    // Spreads what rounding and the fixed gaps left over. With reference 200, children at 0 and
    // 100 of width 90 and extent 400: widths become 180, far is 370, the margin is 10, so each
    // column gains (400 - 370 - 10) / 2 = 10. Division truncates, so a small remainder can stay.
    const int extra = (extent - far - a.margin) / a.count;
    if (extra != 0) {
        for (TRectI& r : c) Len(r, horizontal) += extra;
        Place(a, c, horizontal);
    }
}

void TProPanelLayout::Resize(AlignProType mode, int panelWidth, int formHeight,
                             std::vector<TRectI>& children) {
    if (children.size() > static_cast<std::size_t>(kMaxProPanelChildren))
        throw Exception("TProPanel: mere end 100 kontroller");
    if (firstResize_) {
        if (children.empty()) return;
        firstResize_ = false;
        // Both axes are recorded whatever the mode, since the column and row counts come from
        // them; the mode decides just whether overlapping children are joined.
        Record(h_, children, true, mode == pmHorizontal || mode == pmBoth, refWidth_);
        Record(v_, children, false, mode == pmVertical || mode == pmBoth, refHeight_);
        columnCount_ = h_.count;
        rowCount_ = v_.count;
    }
    if (children.size() != h_.order.size()) return;  // children came or went: keep them
    if (mode == pmHorizontal || mode == pmBoth) Stretch(h_, children, true, panelWidth);
    if (mode == pmVertical || mode == pmBoth) Stretch(v_, children, false, formHeight);
}

}  // namespace lyro::app
