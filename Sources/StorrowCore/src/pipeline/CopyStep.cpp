#include "pipeline/CopyStep.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "pipeline/StepRead.h"
#include "system/FileSystem.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

// The largest source whose content a turn keeps for its next copies: one piece of a step.
constexpr std::size_t keptAtMost = stepPieceSize;

// An index a pending copy keeps in 32 bits; a run never comes near that many files.
std::uint32_t narrowed(std::size_t index) {
  if (index >= PendingCopy::none) throw std::length_error("too many pending copies");
  return static_cast<std::uint32_t>(index);
}

}  // namespace

void copyIntoTemporary(DirectRun& run, SourceTurn& turn, std::size_t destination, const FinalTarget& target) {
  FileSystem& fs = FileSystem::current();
  const std::string& relativePath = turn.file.relativePath;
  const std::string sourceText = pathText(turn.source);
  const std::filesystem::path targetPath = target.path;
  const std::filesystem::path folder = targetPath.parent_path();
  const std::string folderText = pathText(folder);

  run.freeSpace.check(folder, turn.file.size);
  const std::string name = std::string(texts::temporaryPrefix) + fs.newUuid() + std::string(texts::temporarySuffix);
  const std::string temporaryText = folderText + "/" + name;
  const std::size_t temporaryIndex = run.temporaries.add(temporaryText);
  const PathTable::Index targetIndex = run.targets.add(target.path);

  // The folder's path was checked for this copy just before (walked, or found to lead to the
  // folder held).
  dev_t folderDevice = 0;
  const int heldFolder =
      run.temporaryFolders.descriptor(folderText, run.roots.destinationInodes(destination), &folderDevice);
  int fd = heldFolder >= 0 ? fs.openInFolder(heldFolder, name, temporaryText, OpenFor::createExclusive)
                           : fs.open(temporaryText, OpenFor::createExclusive);
  if (fd < 0) throw ioError(temporaryText, errno);
  FileDescriptor output(fd);
  const bool fromKept = turn.kept;
  if (!turn.input.valid()) {
    turn.input = openRead(turn.source);
  } else if (!fromKept && fs.rewind(turn.input.get()) != 0) {
    throw ioError(sourceText, errno);
  }
  const int input = turn.input.get();

  std::int64_t count = 0;
  bool keeping = false;  // this copy's read is kept for the turn's next copies
  run.progress.emit(texts::phaseCopying, relativePath);
  // No hash while copying: the content is proven afterwards from the target itself, so a write
  // that left wrong bytes on the medium is caught.
  for (;;) {
    // A disk pulled in the middle of a large file is found within a tenth of a second; the
    // temporary is written through its descriptor meanwhile, never to another disk by path.
    if (run.control.checkpoint())
      run.devices();
    else
      run.roots.checkSoon();
    // Each piece is written as soon as it is read, while it is still in cache (StepRead.h).
    auto write = [&](const unsigned char* piece, std::size_t length) {
      if (writeFully(fs, output.get(), piece, length) != 0) throw ioError(temporaryText, errno);
    };
    // Up to the planned size: a read past it would only find the end, and a file that grew is
    // caught by the state check below all the same.
    const std::size_t step = std::min<std::size_t>(
        IoBuffer::size, static_cast<std::size_t>(std::max<std::int64_t>(turn.file.size - count, 0)));
    long got = 0;
    if (fromKept) {
      // The bytes the turn's first copy read, as the same step would read them again.
      write(run.keptSource.data(), run.keptSource.size());
      got = static_cast<long>(run.keptSource.size());
    } else {
      got = readStep(fs, input, run.buffer.data(), step, write);
    }
    if (got < 0) throw ioError(sourceText, errno);
    // A small file read whole by this one step is kept for the turn's next copies.
    if (!fromKept && count == 0 && got > 0 && static_cast<std::size_t>(got) <= keptAtMost && got == turn.file.size) {
      run.keptSource.assign(run.buffer.data(), run.buffer.data() + got);
      keeping = true;
    }
    if (got == 0) break;
    // A file that fills a whole step is read on in larger pieces; the read-ahead the kernel
    // gives any file already covers a smaller one.
    if (count == 0 && static_cast<std::size_t>(got) == IoBuffer::size) fs.adviseSequential(input);
    // A short step met the end of the file (or of the plan): another read (and the device check
    // before it) would only find it again.
    const bool last = static_cast<std::size_t>(got) < IoBuffer::size;
    // Start writing the step out now, so dirty pages do not pile up while the next steps are read
    // and the fsync finds little left to do. The last step is left to that fsync, which follows
    // at once on a thread of its own.
    if (!last) fs.startWriteBack(output.get(), count, got);
    count += got;
    run.progress.countCopied(got);
    run.progress.emit(texts::phaseCopying, relativePath, count);
    // A pause or cancel still takes effect here, where the next read's check point was; a file
    // that grows from here on is caught by the size and state checks below.
    if (last) {
      run.control.checkpoint();
      break;
    }
  }
  // The source's date goes with the content to the medium, and the rename keeps it. A failure
  // is no failure of the copy.
  fs.setModificationTime(output.get(), turn.current.seconds, turn.current.nanos);
  // Flushed to the medium, dropped from the cache and closed beside the next file's copy;
  // phase 1 ends only when that is done.
  // Made in the held folder, on its file system, and written through here: no status read needed.
  std::optional<SynchronisationStage::Placement> placement;
  if (heldFolder >= 0) placement = SynchronisationStage::Placement{folderDevice, static_cast<std::uint64_t>(count)};
  run.synchronisation.hand(std::move(output), temporaryText, run.roots.destinationInodes(destination), placement);

  // The file read, in the state its turn began with: what was read is the planned content. (Its
  // path is checked again before each publication.)
  struct stat status {};
  if (fs.fstat(input, &status) != 0) throw ioError(sourceText, errno);
  if (count != turn.file.size || !sameState(snapshotOf(status), turn.current, run.roots.sourceInodes())) {
    run.devices();
    throw StorrowError::changed(sourceText);
  }
  // Read in the planned state: what was read is the content the next copies write.
  if (keeping) turn.kept = true;

  // The source's planned state stands for the state read at this turn: the two are the same
  // state (checked when the turn began), and every later check compares states.
  PendingCopy copy{narrowed(turn.planIndex), targetIndex, narrowed(temporaryIndex), narrowed(destination)};
  if (target.overwrite) {
    copy.overwrite = narrowed(run.overwrites.size());
    run.overwrites.push_back(*target.overwrite);
  }
  run.pending.push_back(copy);
  run.progress.countWritten(turn.file.size);
  run.progress.emit(texts::phaseWrittenAwaitingVerify, relativePath);
}

}  // namespace StorrowCore::engine
