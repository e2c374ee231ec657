// The registry of the business panels the main window docks.
#include "app/ui/mainhooks.h"

#include "app/ui/busianc.h"

namespace lyro::app {
namespace {

// Keeps one map from panel kind to factory, a function-local static created at first use.
// Registering fills or erases an entry, and a lookup wraps what it finds in a closure that falls
// back to a plain TfTreePnl and names an unnamed panel, so a kind without a factory still gets a
// panel.
std::map<PanelKind, PanelFactory>& Factories() {
    static std::map<PanelKind, PanelFactory> factories;
    return factories;
}

const char* PanelName(PanelKind kind) {
    switch (kind) {
        case PanelKind::Customer:
            return "fKunde";
        case PanelKind::ShareTrades:
            return "fTabAkKS";
        case PanelKind::Annual:
            return "fTabEAO";
        case PanelKind::BondTrades:
            return "fTabObKS";
        case PanelKind::None:
            break;
    }
    return "";
}

}  // namespace

void RegisterPanelFactory(PanelKind kind, PanelFactory factory) {
    if (factory)
        Factories()[kind] = std::move(factory);
    else
        Factories().erase(kind);
}

TfTreePnl* CreateTreePanel(PanelKind kind, QWidget* parent) {
    return TreePanelFactory(kind)(parent);
}

PanelFactory TreePanelFactory(PanelKind kind) {
    const auto it = Factories().find(kind);
    PanelFactory registered = it != Factories().end() ? it->second : PanelFactory();
    // The closure owns a copy of the factory found now, so a later registration or removal does
    // not change closures already handed out.
    return [kind, registered = std::move(registered)](QWidget* parent) {
        TfTreePnl* panel = registered ? registered(parent) : nullptr;
        if (!panel) panel = new TfTreePnl(parent);
        if (panel->objectName().isEmpty())
            panel->setObjectName(QString::fromLatin1(PanelName(kind)));
        return panel;
    };
}

}  // namespace lyro::app
