// Leak checking of the Qt tests: fontconfig keeps caches for the life of the process that it
// never frees (reached through Qt's font database). Only its allocations are ignored.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
