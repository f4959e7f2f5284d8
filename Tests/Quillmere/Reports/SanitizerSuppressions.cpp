// Leaks inside the system's cairo and fontconfig that no caller can free, hidden from the leak
// checker of the sanitizer build: cairo 1.16 loses a few hundred bytes in every PDF's
// cairo_surface_finish (its font subsetting), and fontconfig keeps its loaded configuration
// for the process. The unwinder follows the libraries' own frames so that a suppression names
// the library function, and leaks of our own cairo or pango objects still show.

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:cairo_surface_finish\n"
         "leak:FcInitLoadConfigAndFonts\n";
}
