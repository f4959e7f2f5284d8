// bench-drop-cache: drops the cached pages of every regular file below the folders given, in
// one process (posix_fadvise DONTNEED), so that the tools' side of the benchmark reads the
// medium again at the cost of one process, as the engine's side does. Dirty pages are not
// dropped: run `sync` first. Links are not followed.
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>

namespace {

int dropFile(const char* path, const struct stat*, int type, struct FTW*) {
  if (type != FTW_F) return 0;
  int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench-drop-cache FOLDER...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (::nftw(argv[i], dropFile, 64, FTW_PHYS) != 0) {
      std::perror(argv[i]);
      return 1;
    }
  }
  return 0;
}
