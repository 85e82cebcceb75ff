// The window tests' program: the display libraries keep memory to the end of the process, which
// the leak checker of the sanitiser builds would report.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
