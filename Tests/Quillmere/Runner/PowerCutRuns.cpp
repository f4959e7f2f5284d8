/*
 * Measures what a copy job leaves behind when the power fails during it. The job first runs
 * without a cut, into new folders and into existing ones, to learn at which counted operation
 * publishing and reporting begin. Each seed then selects a phase, an operation in it and one of
 * the two kinds of folders. The job runs on a freshly prepared disk until that cut, the disk comes
 * back, and the surviving files and reports are compared with the source card. The same job then
 * runs again on that disk, and the checks after it expect complete, verified and correctly dated
 * copies without temporaries. Findings gather in the run's record, from which the figures build
 * their texts.
 */
#include "PowerCutRuns.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include "FusePowerMount.h"
#include "Model/DefaultEngineCalls.h"
#include "Runner/EngineRun.h"
#include "StorrowCore/FileUrl.h"
#include "StorrowCore/JsonCoding.h"
#include "TempDir.h"

namespace PowerCutTesting {

namespace {

namespace fs = std::filesystem;
using TestSupport::FusePowerMount;
using TestSupport::FusePowerOperation;

// Both destinations are folders on one mount, as is the report folder, so a single cut hits all
// three at once.
constexpr const char* kDisks[] = {"d1", "d2"};
// The folder lists in preparedDisk() and the details of some findings spell this name out as
// "job", so they must change with it.
constexpr const char* kJobFolder = "job";
// isReportOperation() recognises report work by the leading "state/", so the reports have to stay
// below that folder.
constexpr const char* kReports = "state/Reports";

// Looks at the last path component only, so a temporary is recognised in whatever folder it lies.
bool isEngineTemporary(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.rfind(".Fennoway-", 0) == 0 && name.size() > 8 && name.ends_with(".partial");
}

// A card of nine files, 0 bytes to 120 KiB, in three folders, each with its own date; the
// same for every run, so that a seed names the same cut.
struct CutCard {
  TestSupport::TempDir folder;
  std::vector<std::string> files;  // relative to the card

  CutCard() {
    // The seed is fixed and the sizes come from a plain modulo, not from a library distribution,
    // so the card has the same sizes with every standard library.
    std::mt19937 sizes(29);
    const char* folders[] = {"DCIM/100A", "DCIM/101A", "PRIVATE/M4ROOT"};
    for (int i = 0; i < 9; ++i) {
      const std::string name = std::string(folders[i % 3]) + "/F" + std::to_string(100 + i) + ".BIN";
      // The first file is empty, to cover a copy without any data; the others have 1 to 122880
      // bytes.
      const std::size_t size = i == 0 ? 0 : sizes() % (120 * 1024) + 1;
      // The pattern seed i + 1 differs from file to file, so that a copy published under another
      // file's name can show up as different.
      TestSupport::writePatternFile(folder / name, size, static_cast<unsigned>(i + 1));
      // Set after the content, because writing would move the modification time again. The
      // modification times lie a day apart: file 0 has 1650000000 and file 2 has 1650172800, so
      // mixed-up dates are noticed.
      const timespec times[2] = {{1600000000 + i, 0}, {1650000000 + 86400 * i, 0}};
      utimensat(AT_FDCWD, (folder / name).c_str(), times, 0);
      files.push_back(name);
    }
  }
  fs::path operator/(const std::string& relative) const { return folder / relative; }
};

// Built on first use and shared by every run of the process, so copies are always compared with
// the same source files.
const CutCard& cutCard() {
  static const CutCard card;
  return card;
}

std::string cutContents(const fs::path& path) { return TestSupport::readFile(path); }

// A missing path, or one that is no regular file, counts as different, which lets callers use this
// as a test for existence too. Sizes are compared first, so files of unequal length are not read.
bool sameContents(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (!fs::is_regular_file(a, ec) || !fs::is_regular_file(b, ec)) return false;
  return fs::file_size(a, ec) == fs::file_size(b, ec) && cutContents(a) == cutContents(b);
}

// A disk with the destinations and the state folder, synchronised, and nothing counted yet. With
// `earlierJob`, the folders an earlier job of the same card made are there and durable too (the
// job folder's tree at both destinations, the reports folder).
std::unique_ptr<FusePowerMount> preparedDisk(bool earlierJob) {
  auto disk = std::make_unique<FusePowerMount>();
  // Parents stand before their children here, since create_directory() makes one level only.
  std::vector<fs::path> folders = {"d1", "d2", "state"};
  if (earlierJob) {
    for (const char* d : kDisks)
      for (const char* folder :
           {"job", "job/DCIM", "job/DCIM/100A", "job/DCIM/101A", "job/PRIVATE", "job/PRIVATE/M4ROOT"})
        folders.push_back(fs::path(d) / folder);
    folders.emplace_back(kReports);
  }
  for (const auto& folder : folders) fs::create_directory(disk->path() / folder);
  // Deepest first, so that each folder is durable in its parent once that is synchronised.
  std::reverse(folders.begin(), folders.end());
  // The empty path stands for the root of the mount. It is synchronised last, which makes the top
  // folders themselves durable.
  folders.emplace_back();
  for (const auto& folder : folders) {
    const fs::path path = disk->path() / folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that is not durable would vanish at the cut and look like a loss caused by the job,
    // so the preparation stops here instead.
    if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot synchronise " + path.string());
    ::close(fd);
  }
  // Comes last, so that the operation numbers start with the job and not with the folders made
  // above. Callers must ask for the path after this.
  disk->restorePower();
  return disk;
}

// The name goes into the ids only. The cut run and its rerun have the same source, destinations
// and job folder, so the rerun meets whatever the cut run left.
Quillmere::QueueJob cutJob(const fs::path& disk, const std::string& name) {
  Quillmere::QueueJob job;
  job.id = "J-" + name;
  job.historyID = "H-" + name;
  job.source = cutCard().folder.path().string();
  for (const char* d : kDisks) job.targets.push_back((disk / d).string());
  job.namespace_ = kJobFolder;
  job.configuration.source = job.source;
  for (const auto& target : job.targets) job.configuration.destinations.emplace_back(target);
  job.configuration.relativeFolder = kJobFolder;
  job.configuration.keepParents = true;
  job.configuration.verify = StorrowCore::VerificationMode::sha256;
  // The job goes straight to the engine run without a queue to start it, so it gets its running
  // status here.
  job.status = Quillmere::QueueJob::Status::running;
  return job;
}

// Uses the default engine calls and real clocks with a control that nobody pauses or stops, so a
// cut run is disturbed by the power alone. The reports go to the same disk as the copies and are
// exposed to the same cut.
Quillmere::EngineRunOutcome runCutJob(const fs::path& disk, const std::string& name) {
  StorrowCore::CopyControl control;
  Quillmere::EngineRunInput input{cutJob(disk, name), disk / kReports, std::nullopt};
  return Quillmere::runEngineJob(
      input, control, Quillmere::defaultEngineCalls(), [] { return std::chrono::steady_clock::now(); },
      [] { return std::chrono::system_clock::now(); }, [](const Quillmere::ProgressReading&) {});
}

// All three conditions are needed: a job whose copies are verified but whose report set was not
// written does not count as complete.
bool completedWithReport(const Quillmere::EngineRunOutcome& outcome) {
  const auto* report = std::get_if<StorrowCore::CopyReport>(&outcome.ending);
  return report != nullptr && report->selectedScopeVerified() && outcome.reportPath.has_value();
}

// The text of a failed run comes before that of a missing report set, since the failure is the
// more basic reason.
std::string endingText(const Quillmere::EngineRunOutcome& outcome) {
  if (const auto* failure = std::get_if<Quillmere::RunFailure>(&outcome.ending)) return failure->errorText;
  if (!outcome.reportPath) return "no report set: " + outcome.reportError.value_or("");
  return "completed";
}

// Only the step from a temporary name to a final one counts; a rename between two temporary names
// or two final names does not.
bool isPublishing(const FusePowerOperation& operation) {
  return operation.kind == FusePowerOperation::Kind::rename && isEngineTemporary(operation.path) &&
         !isEngineTemporary(operation.renamedTo);
}

// Operation paths are relative to the mount and have no leading slash, hence the bare prefix.
bool isReportOperation(const FusePowerOperation& operation) { return operation.path.rfind("state/", 0) == 0; }

// The phase of the power's last operation in a run that took `operations`.
CutPhase phaseOf(const std::vector<FusePowerOperation>& operations) {
  // With no operation at all, nothing can have been published or reported yet.
  if (operations.empty()) return CutPhase::copy;
  if (isReportOperation(operations.back())) return CutPhase::report;
  // One earlier publishing rename is enough: after write, rename to a final name, fsync, the phase
  // is publish although the last operation is an fsync.
  return std::any_of(operations.begin(), operations.end(), isPublishing) ? CutPhase::publish : CutPhase::copy;
}

// The first operation (1-based) of each phase in a whole job's operations.
struct PhaseStarts {
  std::uint64_t publish = 0, report = 0, total = 0;
};

// A start of 0 means that the phase never occurred, which works because positions count from 1.
// For write, fsync, publishing rename, fsync, mkdir below state/, the result is publish 3, report
// 5, total 5.
PhaseStarts phaseStarts(const std::vector<FusePowerOperation>& operations) {
  PhaseStarts starts;
  starts.total = operations.size();
  for (std::uint64_t i = 0; i < operations.size(); ++i) {
    if (starts.publish == 0 && isPublishing(operations[i])) starts.publish = i + 1;
    if (starts.report == 0 && isReportOperation(operations[i])) starts.report = i + 1;
  }
  return starts;
}

// A path a report records, as a file URL or plain.
fs::path recordedPath(const StorrowCore::Json& value) {
  const std::string text = value.get<std::string>();
  return StorrowCore::pathFromFileUrl(text).value_or(fs::path(text));
}

// Where `path`, under the mount at `from`, is now that the disk is mounted at `to`.
fs::path remounted(const fs::path& path, const fs::path& from, const fs::path& to) {
  // Purely lexical, because the old mount point need not exist any more. With from /m/a and to
  // /m/b, /m/a/d1/job/x becomes /m/b/d1/job/x. A path outside the old mount, such as one on the
  // card, is returned unchanged.
  const fs::path relative = path.lexically_relative(from);
  if (relative.empty() || *relative.begin() == "..") return path;
  return to / relative;
}

// Compares the disk with the card and appends what is wrong to the run. It holds a reference to
// the run, which must outlive it, and a copy of the mount path, so it has to be made after the
// power is restored.
class CutChecks {
 public:
  CutChecks(CutRun& run, const fs::path& disk) : run_(run), disk_(disk) {}

  void add(Finding finding, std::string detail) { run_.found.push_back({finding, std::move(detail)}); }

  // Every file under a final name at a destination is its card file.
  void finalNamesMatch(Finding finding) {
    // Takes the finding as a parameter because the same comparison serves right after the cut and
    // after the rerun. Missing copies are not reported here; that is left to missingCopies().
    for (const char* d : kDisks) {
      const fs::path root = disk_ / d;
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        // Temporaries may hold partial data at any time, so only other names promise full content.
        if (!it->is_regular_file() || isEngineTemporary(it->path())) continue;
        const fs::path relative = it->path().lexically_relative(root / kJobFolder);
        // A file beside the job folder, such as d1/x, gives "../x" here. It has no counterpart on
        // the card to compare with.
        if (relative.empty() || *relative.begin() == "..") {
          add(finding, it->path().lexically_relative(disk_).string() + " is outside the job folder");
          continue;
        }
        // A name that the card does not have fails as well, since sameContents() is false when the
        // source is missing.
        if (!sameContents(it->path(), cutCard() / relative.string()))
          add(finding, it->path().lexically_relative(disk_).string() + " (" + std::to_string(it->file_size()) +
                           " bytes) differs from its source");
      }
    }
  }

  // Every card file is at both destinations.
  std::vector<std::string> missingCopies() const {
    // Tests for presence only and returns the names, so that each caller can choose the finding
    // and the wording.
    std::vector<std::string> missing;
    for (const char* d : kDisks)
      for (const auto& file : cutCard().files)
        if (!fs::is_regular_file(disk_ / d / kJobFolder / file)) missing.push_back(std::string(d) + "/job/" + file);
    return missing;
  }

  // A surviving report that says completed names only copies that are there, each its source.
  void completedReportsHold(const fs::path& mountedAt) {
    std::error_code ec;
    // If the reports folder did not survive, the iterator starts at its end and there is nothing
    // to check: a lost report makes no false claim.
    for (auto it = fs::recursive_directory_iterator(disk_ / kReports, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().filename() != "report.json") continue;
      StorrowCore::Json report;
      try {
        report = StorrowCore::json::parse(cutContents(it->path()));
      } catch (const std::exception& error) {
        // A report that cannot be parsed is a finding in itself, because report.json is a final
        // name and should hold a whole document.
        add(Finding::completedReportWrong,
            it->path().lexically_relative(disk_).string() + " unreadable: " + error.what());
        continue;
      }
      if (report.at("report").at("status") != "completed") continue;
      for (const auto& record : report.at("report").at("records")) {
        const std::string action = record.at("action").get<std::string>();
        // These two actions both claim that the copy exists at the destination; records with other
        // actions are passed over.
        if (action != "copied" && action != "skipped") continue;
        // The report recorded its paths under the mount point of the cut run, so the destination
        // is translated to the present one. The source lies on the card, outside this disk, and is
        // used as recorded.
        const fs::path copy = remounted(recordedPath(record.at("destination")), mountedAt, disk_);
        if (!sameContents(copy, recordedPath(record.at("source"))))
          add(Finding::completedReportWrong, "the completed report lists " + copy.lexically_relative(disk_).string() +
                                                 ", which is not there as its source");
      }
    }
  }

  void datesMatch() {
    for (const char* d : kDisks)
      for (const auto& file : cutCard().files) {
        struct stat copy, source;
        if (stat((disk_ / d / kJobFolder / file).c_str(), &copy) != 0 || stat((cutCard() / file).c_str(), &source) != 0)
          continue;  // a missing copy is the rerun's failure
        // Nanoseconds count too, but the detail prints seconds only, so two equal numbers in it
        // mean that the fractions differ.
        if (copy.st_mtim.tv_sec != source.st_mtim.tv_sec || copy.st_mtim.tv_nsec != source.st_mtim.tv_nsec)
          add(Finding::rerunDateWrong, std::string(d) + "/job/" + file + " is dated " +
                                           std::to_string(copy.st_mtim.tv_sec) + ", its source " +
                                           std::to_string(source.st_mtim.tv_sec));
      }
  }

  // Meant for after the rerun: a cut may well leave temporaries, and the rerun has to clear them.
  // It searches the whole destination, not just the job folder.
  void noTemporaries() {
    for (const char* d : kDisks) {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(disk_ / d, ec); it != fs::recursive_directory_iterator();
           it.increment(ec))
        if (isEngineTemporary(it->path()))
          add(Finding::rerunLeftTemporaries, it->path().lexically_relative(disk_).string() + " remains");
    }
  }

 private:
  CutRun& run_;
  fs::path disk_;
};

// Four seeds in a row cut in every phase, two of them into an earlier job's folders; eight make
// every pair.
bool earlierJobFor(std::uint64_t seed) { return (seed / kCutPhases + seed) % 2 == 1; }

// The steps depend on their order: prepare, cut, restore, check the survivors, rerun, check again.
// Checking the survivors after the rerun would hide losses that the rerun had made good.
CutRun cutRun(std::uint64_t seed, const PhaseStarts& starts) {
  CutRun run;
  run.seed = seed;
  std::mt19937_64 random(seed);
  const auto wanted = static_cast<CutPhase>(seed % kCutPhases);
  // Seed 1 gives (0 + 1) % 2 = 1, a publish cut into existing folders; seed 5 gives (1 + 5) % 2 =
  // 0, a publish cut into new ones.
  run.earlierJob = earlierJobFor(seed);
  auto within = [&](std::uint64_t first, std::uint64_t last) {
    // Both ends are included: 1 to 39 gives 1 + random % 39. The max() turns an empty range into
    // its first value; without it the unsigned subtraction would wrap, as for a copy phase of 1 to
    // 0.
    return first + random() % (std::max(last, first) - first + 1);
  };
  auto disk = preparedDisk(run.earlierJob);
  switch (wanted) {
    case CutPhase::copy: disk->power().cutAfter(within(1, starts.publish - 1)); break;
    case CutPhase::publish: disk->power().cutAfter(within(starts.publish, starts.report - 1)); break;
    case CutPhase::report: disk->power().cutAfter(within(starts.report, starts.total)); break;
    // No cut is set, so the job runs to its end and restorePower() below then takes away whatever
    // was not synchronised.
    case CutPhase::afterTheEnd: break;
  }
  const auto outcome = runCutJob(disk->path(), "cut");
  const auto operations = disk->power().operations();
  // The phase is read from what really happened, not from the wanted one. If the run took fewer
  // operations than the probe and the cut never came, the defaults stay and it counts as after the
  // end.
  if (disk->power().isCut()) {
    run.cutAfter = operations.size();
    run.phase = phaseOf(operations);
    run.lastOperation = std::string(kindName(operations.back().kind)) + " " + operations.back().path;
  }
  // Kept from before the restore, because the outcome and the reports name paths under this mount
  // point.
  const fs::path mountedAt = disk->path();
  disk->restorePower();

  CutChecks checks(run, disk->path());
  checks.finalNamesMatch(Finding::finalNameDiffers);
  checks.completedReportsHold(mountedAt);
  // Depends on the outcome and not on the phase: whenever the job was called complete, its copies
  // and report must have survived, even if the cut came at its last operation.
  if (completedWithReport(outcome)) {
    for (const auto& missing : checks.missingCopies())
      checks.add(Finding::completedJobLost, "the job was complete, yet " + missing + " is gone");
    const fs::path report = remounted(*outcome.reportPath, mountedAt, disk->path());
    if (!fs::is_regular_file(report))
      checks.add(Finding::completedJobLost, "the job was complete, yet its report " +
                                                report.lexically_relative(disk->path()).string() + " is gone");
  }

  // No further cut is set. The job works on the survivors of the first run, so this also tests
  // that leftovers do not hinder it.
  const auto rerun = runCutJob(disk->path(), "rerun");
  if (!completedWithReport(rerun)) checks.add(Finding::rerunFailed, "the rerun ended: " + endingText(rerun));
  for (const auto& missing : checks.missingCopies())
    checks.add(Finding::rerunFailed, missing + " missing after the rerun");
  // After a rerun a differing final name is no longer damage from the cut but a failure of the
  // rerun, hence the other finding.
  checks.finalNamesMatch(Finding::rerunFailed);
  checks.datesMatch();
  checks.noTemporaries();
  return run;
}

}  // namespace

const char* phaseName(CutPhase phase) {
  switch (phase) {
    case CutPhase::copy: return "copy";
    case CutPhase::publish: return "publish";
    case CutPhase::report: return "report";
    case CutPhase::afterTheEnd: return "after the end";
  }
  return "?";
}

const char* findingName(Finding finding) {
  switch (finding) {
    case Finding::finalNameDiffers: return "a final name differs from its source";
    case Finding::completedReportWrong: return "a completed report lists a copy that is not there";
    case Finding::completedJobLost: return "a job called complete lost copies or its report";
    case Finding::rerunFailed: return "the rerun did not complete";
    case Finding::rerunLeftTemporaries: return "temporaries left after the rerun";
    case Finding::rerunDateWrong: return "a copy's date differs from its source after the rerun";
  }
  return "?";
}

bool CutRun::has(Finding finding) const {
  return std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.finding == finding; });
}

// Counts runs, not details: a run with three missing copies adds one.
int PowerCutFigures::count(Finding finding) const {
  return static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const CutRun& r) { return r.has(finding); }));
}

std::string PowerCutFigures::summary() const {
  std::ostringstream out;
  int phases[kCutPhases] = {};
  int failed = 0, earlier = 0;
  for (const auto& run : runs) {
    // The enumerator values serve as indexes, and the text below prints them by position, so the
    // order of CutPhase matters here.
    ++phases[static_cast<int>(run.phase)];
    if (run.earlierJob) ++earlier;
    if (!run.found.empty()) ++failed;
  }
  out << "power cuts: " << runs.size() << " runs from seed " << firstSeed << " (a job takes " << probeOperations
      << " counted operations: " << probeKinds << "); cuts in copy " << phases[0] << ", publish " << phases[1]
      << ", report " << phases[2] << ", after the end " << phases[3] << "; into an earlier job's folders " << earlier
      << "; runs with findings " << failed << "\n";
  // Relies on the Finding values running from 0 to kFindings - 1 without gaps; a new enumerator
  // needs the constant raised, or it is left out of the summary.
  for (int f = 0; f < kFindings; ++f) {
    const auto finding = static_cast<Finding>(f);
    out << "  " << findingName(finding) << ": " << count(finding);
    // Goes up only for runs with the finding, as the && stops before it for the others. The first
    // one opens the bracket, the next four follow with commas, and later ones are left out.
    int shown = 0;
    for (const auto& run : runs)
      if (run.has(finding) && shown++ < 5) out << (shown == 1 ? " (seeds " : ", ") << run.seed;
    out << (shown > 0 ? ")\n" : "\n");
  }
  return out.str();
}

// Gives an empty text when no run has the finding. A run with five details shows its heading once,
// three details and "and 2 more".
std::string PowerCutFigures::describe(Finding finding) const {
  std::ostringstream out;
  for (const auto& run : runs) {
    int shown = 0, more = 0;
    for (const auto& found : run.found) {
      if (found.finding != finding) continue;
      if (shown == 3) {
        ++more;
        continue;
      }
      if (shown++ == 0) {
        out << "seed " << run.seed << ", ";
        if (run.phase == CutPhase::afterTheEnd)
          out << "the power went after the job's end";
        else
          out << phaseName(run.phase) << " phase, cut after operation " << run.cutAfter << " (" << run.lastOperation
              << ")";
        out << (run.earlierJob ? ", into an earlier job's folders" : "") << ":\n";
      }
      out << "    " << found.detail << "\n";
    }
    if (more > 0) out << "    and " << more << " more\n";
  }
  return out.str();
}

PowerCutFigures runPowerCuts(std::uint64_t firstSeed, int runs) {
  PowerCutFigures figures;
  figures.firstSeed = firstSeed;
  // Where the phases of a whole job begin, into new folders and into an earlier job's.
  PhaseStarts starts[2];
  // Both cases are probed because a job that finds its folders already made can take other
  // operations, which shifts the phase numbers. The bool serves as the index into starts.
  for (bool earlierJob : {false, true}) {
    auto disk = preparedDisk(earlierJob);
    const auto outcome = runCutJob(disk->path(), "probe");
    if (!completedWithReport(outcome)) throw std::runtime_error("the job without a cut: " + endingText(outcome));
    const auto operations = disk->power().operations();
    starts[earlierJob] = phaseStarts(operations);
    // cutRun() draws a publish cut from publish to report - 1, so that range must hold at least
    // one operation.
    if (starts[earlierJob].publish == 0 || starts[earlierJob].report <= starts[earlierJob].publish)
      throw std::runtime_error("the job's operations show no publishing before its report");
    // The printed figures describe the job into new folders only.
    if (earlierJob) continue;
    figures.probeOperations = operations.size();
    std::map<std::string, int> kinds;
    for (const auto& operation : operations) ++kinds[kindName(operation.kind)];
    for (const auto& [kind, count] : kinds)
      figures.probeKinds += (figures.probeKinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  }
  for (int i = 0; i < runs; ++i) {
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(i);
    // The starts must come from the same kind of disk that cutRun() prepares for this seed; both
    // ask earlierJobFor().
    figures.runs.push_back(cutRun(seed, starts[earlierJobFor(seed)]));
  }
  return figures;
}

int powerCutRuns(int runs) {
  // The environment wins over the argument. Text that is no number gives 0 and is raised to 1, so
  // at least one cut run takes place.
  if (const char* text = std::getenv("POWER_CUT_RUNS")) return std::max(1, std::atoi(text));
  return runs;
}

// A fresh seed lies between 0 and 999999. Setting POWER_CUT_SEED to a seed named in the summary,
// with POWER_CUT_RUNS at 1, repeats just that run. Text that is no number gives seed 0.
std::uint64_t powerCutSeed() {
  if (const char* text = std::getenv("POWER_CUT_SEED")) return std::strtoull(text, nullptr, 10);
  return std::random_device()() % 1000000;
}

}  // namespace PowerCutTesting
