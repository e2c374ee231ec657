// The program LyRo09: the main window with the holdings' panels docked.
#include "app/ui/programmain.h"
#include "holdings/ui/holdingspanels.h"

int main(int argc, char** argv) {
    const lyro::holdings::HoldingsPanels panels;
    return lyro::app::ProgramMain(argc, argv);
}
