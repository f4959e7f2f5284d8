// Leaks inside Qt's own GUI and scene-graph libraries, hidden from the leak checker of the
// sanitizer build: Qt 6.4 keeps the textures, images and colour spaces that a window's scene
// graph made for its pictures until after the process's last test has run. The unwinder's
// first frame above the allocator is what a suppression sees, so an object allocated by our
// own code still shows as a leak (and whatever it holds shows with it).
//
// The window tests also run real jobs, whose report sets hold a PDF: the system's cairo and
// fontconfig leak there as in the reports' tests (Tests/Quillmere/Reports/
// SanitizerSuppressions.cpp, whose full-stack run checks our own cairo objects).

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Gui.so\n"
         "leak:libQt6Quick.so\n"
         "leak:QArrayData::allocate\n"
         "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
         "leak:libcairo.so\n"
         "leak:libfontconfig.so\n";
}
