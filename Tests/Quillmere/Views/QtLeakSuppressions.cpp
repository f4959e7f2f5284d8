// Leaks inside Qt's own GUI and scene-graph libraries, hidden from the leak checker of the
// sanitizer build: Qt 6.4 keeps the textures, images and colour spaces that a window's scene
// graph made for its pictures until after the process's last test has run. The unwinder's
// first frame above the allocator is what a suppression sees, so an object allocated by our
// own code still shows as a leak (and whatever it holds shows with it).
//
// A job that the window starts writes its report set, PDF included: cairo 1.16 loses a few
// hundred bytes in every PDF's cairo_surface_finish and fontconfig keeps its configuration.
// The report writer's own tests check, with whole stacks, that no cairo object of ours is
// forgotten; here the two libraries are named.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Gui.so\n"
         "leak:libQt6Quick.so\n"
         "leak:QArrayData::allocate\n"
         "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
         "leak:libcairo.so\n"
         "leak:libfontconfig.so\n";
}
