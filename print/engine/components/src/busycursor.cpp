// The busy cursor for the lifetime of a print job's step.
#include "print/engine/components/busycursor.h"

namespace lyro {

TBusyCursor::TBusyCursor() {
    if (BusyCursor* c = InstalledPort<BusyCursor>()) {
        c->Show(true);
        shown_ = true;
    }
}

TBusyCursor::~TBusyCursor() {
    if (BusyCursor* c = InstalledPort<BusyCursor>(); shown_ && c) c->Show(false);
}

}  // namespace lyro
