#include "app/ui/dockedpanel.h"

#include <QFrame>
#include <QLayout>
#include <QScrollArea>

#include "app/ui/busianc.h"

namespace lyro::app {

TDockedPanel::TDockedPanel(PanelKind kind, QWidget& window, QWidget& area)
    : window_(window), area_(area), make_(TreePanelFactory(kind)) {}

TfTreePnl* TDockedPanel::Get() const {
    if (panel_) return panel_;
    TfTreePnl* panel = make_(&window_);
    // A panel taller than the window scrolls instead of being squeezed.
    auto* scroll = new QScrollArea(&area_);
    scroll->setObjectName(panel->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Tab goes from the tree to the panel's first field, not to the scrolling frame.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->hide();
    area_.layout()->addWidget(scroll);
    panel->setWindowFlags(Qt::Widget);
    scroll->setWidget(panel);
    panel_ = panel;
    return panel_;
}

}  // namespace lyro::app
