// The program LyRo09.
#include "app/ui/programmain.h"

int main(int argc, char** argv) {
    return lyro::app::ProgramMain(argc, argv);
}
