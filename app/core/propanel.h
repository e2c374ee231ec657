#pragma once
// The geometry of the proportional panel: on its first resize it records its children's
// places as shares of the form's design size (children that overlap join one column or
// row); on every resize it gives each child its share of the panel's width (and of the
// form's height) and spreads the pixels lost to rounding over the columns and rows.
#include <vector>

#include "app/core/centring.h"

namespace lyro::app {

enum AlignProType { pmNone, pmHorizontal, pmVertical, pmBoth };

inline constexpr int kMaxProPanelChildren = 100;

class TProPanelLayout {
  public:
    // referenceWidth / referenceHeight: the owner form's design size.
    TProPanelLayout(int referenceWidth, int referenceHeight)
        : refWidth_(referenceWidth), refHeight_(referenceHeight) {}

    bool FirstResize() const { return firstResize_; }
    int ColumnCount() const { return columnCount_; }
    int RowCount() const { return rowCount_; }

    // Lays the children out for a panel panelWidth wide on a form formHeight high. The
    // first call with children records them (and may move overlapping children into one
    // column or row). At most kMaxProPanelChildren children.
    void Resize(AlignProType mode, int panelWidth, int formHeight, std::vector<TRectI>& children);

  private:
    struct Axis {
        std::vector<int> order;  // child indexes sorted by edge
        std::vector<int> edge;   // recorded edge per child index
        std::vector<double> ratio;
        std::vector<int> size;
        std::vector<int> gap;  // to the next child in order, per child index
        int first = 0;
        int margin = 0;
        int count = 1;
    };
    static void Record(Axis& a, std::vector<TRectI>& c, bool horizontal, bool join, int reference);
    static void Place(const Axis& a, std::vector<TRectI>& c, bool horizontal);
    static void Stretch(Axis& a, std::vector<TRectI>& c, bool horizontal, int extent);

    int refWidth_;
    int refHeight_;
    bool firstResize_ = true;
    int columnCount_ = 1;
    int rowCount_ = 1;
    Axis h_, v_;
};

}  // namespace lyro::app
