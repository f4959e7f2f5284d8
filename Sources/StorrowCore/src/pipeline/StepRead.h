// One step of the engine's copy loops: up to a step's size (4 MiB) of a file, read in pieces of
// 1 MiB, each handed on (written) right after it arrives. The piece is then still in the
// processor's cache, where one 4 MiB read followed by one 4 MiB write would have pushed it
// out: about a tenth less system time per copied byte. (Hashing gains nothing from it, so the
// checksum loops read whole steps.) Check points, progress and pause granularity stay per
// step. Owned by the calling thread, like the buffer.
#pragma once

#include <cstddef>

#include "system/FileSystem.h"

namespace StorrowCore::engine {

inline constexpr std::size_t stepPieceSize = 1024 * 1024;

// Reads up to `stepSize` bytes into `buffer` and calls consume(bytes, length) for each piece.
// Returns the step's byte count (0 at the end of the file, less than `stepSize` only at its
// end), or -1 with errno set by the failed read. What consume throws passes through.
template <typename Consume>
long readStep(FileSystem& fs, int fd, unsigned char* buffer, std::size_t stepSize, Consume&& consume) {
  std::size_t got = 0;
  while (got < stepSize) {
    const std::size_t want = stepSize - got < stepPieceSize ? stepSize - got : stepPieceSize;
    const long piece = readFully(fs, fd, buffer + got, want);
    if (piece < 0) return -1;
    if (piece == 0) break;
    consume(buffer + got, static_cast<std::size_t>(piece));
    got += static_cast<std::size_t>(piece);
    if (static_cast<std::size_t>(piece) < want) break;  // the end of the file
  }
  return static_cast<long>(got);
}

}  // namespace StorrowCore::engine
