// A memory card for the already-copied check, built from real files: the card folder under a
// media folder, a report.json of a job that copied it (written by the real report writer,
// with the hashes of the card's present content), the job's history entry, and a model over
// it with a fixed clock and the card listed as a mounted removable volume.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "ModelHarness.h"
#include "Reports/ReportExporter.h"
#include "StorrowCore/StorrowEngine.h"
#include "VolumeDutyFakes.h"

namespace ModelTesting {

// Counts the engine calls the card check makes.
struct EngineCounter {
  std::shared_ptr<std::atomic<int>> scans = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> checksums = std::make_shared<std::atomic<int>>(0);

  void install(Quillmere::EngineCalls& engine) {
    auto scan = engine.scan;
    engine.scan = [scan, count = scans](const std::filesystem::path& source, bool mediaOnly,
                                        const std::optional<StorrowCore::ScanOptions>& options,
                                        StorrowCore::CopyControl& control) {
      ++*count;
      return scan(source, mediaOnly, options, control);
    };
    auto checksum = engine.checksum;
    engine.checksum = [checksum, count = checksums](const std::filesystem::path& file,
                                                    StorrowCore::VerificationMode mode,
                                                    StorrowCore::CopyControl& control) {
      ++*count;
      return checksum(file, mode, control);
    };
  }
};

struct CardFixture {
  ModelHarness h;
  std::filesystem::path media = h.temp / "media";
  std::filesystem::path card = media / "CARD";
  std::string uuid = "3A5F-1B2C";
  StorrowCore::Date now = StorrowCore::dateFromSecondsSince2001(760'000'000);
  EngineCounter counter;

  CardFixture() {
    std::filesystem::create_directories(card);
    counter.install(h.engine);
    mount();
  }

  // The card as the fake volume service lists it.
  void mount(const std::optional<std::string>& withUUID = std::nullopt) {
    Quillmere::VolumeValues values{true, true, false, true, 32'000'000'000, 16'000'000'000};
    h.volumes->volumes = {Quillmere::MountedVolume{card, "CARD", withUUID ? withUUID : uuid, values}};
  }
  void unmount() { h.volumes->volumes.clear(); }

  void addFile(const std::string& relative, std::size_t size, unsigned seed = 1) {
    TestSupport::writePatternFile(card / relative, size, seed);
  }

  // What the job of a report did; every field has the usual value of a completed job.
  struct Job {
    std::string id = "8C1D2F3A-0000-4000-8000-000000000001";
    StorrowCore::Date finishedAt;
    std::filesystem::path source;  // the card by default
    bool mediaOnly = false;
    std::optional<StorrowCore::ScanOptions> filter;
    StorrowCore::VerificationMode mode = StorrowCore::VerificationMode::sha256;
    int destinations = 1;
    bool upperCaseHashes = false;
    // Last word on the rows before the report is written.
    std::function<void(Quillmere::ReportInput&)> edit;
  };

  Job job() const {
    Job j;
    j.finishedAt = now - std::chrono::hours(24);
    j.source = card;
    return j;
  }

  // Writes the report of a job that copied what its scope selects on the card now, and puts
  // its history entry in front of the model's history (newest first); returns the entry.
  Quillmere::HistoryEntry record(const Job& j) {
    StorrowCore::CopyControl control;
    auto files = StorrowCore::StorrowEngine::scan(card, j.mediaOnly, j.filter, control).files;
    Quillmere::ReportInput input;
    input.id = j.id;
    input.startedAt = j.finishedAt - std::chrono::minutes(5);
    input.finishedAt = j.finishedAt;
    input.source = j.source.string();
    input.relativeFolder = "2024/CARD";
    input.mediaOnly = j.mediaOnly;
    input.verification = std::string(StorrowCore::rawValue(j.mode));
    input.status = "completed";
    for (int d = 0; d < j.destinations; ++d)
      input.destinations.push_back((h.temp / ("disk" + std::to_string(d))).string());
    for (const auto& file : files) {
      auto hash = StorrowCore::StorrowEngine::checksum(card / file.relativePath, j.mode, control);
      if (j.upperCaseHashes)
        for (auto& c : hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const auto& destination : input.destinations) {
        Quillmere::ReportFileInput row;
        row.source = (j.source / file.relativePath).string();
        row.destination = destination + "/2024/CARD/" + file.relativePath;
        row.bytes = file.size;
        row.action = "copied";
        row.algorithm = input.verification;
        row.computedHash = hash;
        input.records.push_back(row);
      }
    }
    if (j.edit) j.edit(input);
    auto report = Quillmere::ReportExporter::write(input, h.state() / "Reports").json;

    Quillmere::HistoryEntry entry;
    entry.id = j.id;
    entry.date = input.startedAt;
    entry.source = input.source;
    entry.targets = input.destinations;
    entry.status = "已完成";
    entry.count = static_cast<std::int64_t>(files.size());
    entry.reportPath = report.string();
    entry.namespace_ = input.relativeFolder;
    StorrowCore::CopyConfiguration configuration;
    configuration.source = j.source;
    configuration.mediaOnly = j.mediaOnly;
    configuration.filter = j.filter;
    configuration.verify = j.mode;
    entry.configuration = configuration;
    entry.sourceVolumeUUID = uuid;
    history.insert(history.begin(), entry);
    return entry;
  }

  std::vector<Quillmere::HistoryEntry> history;

  std::shared_ptr<FakeVolumeEvents> events = std::make_shared<FakeVolumeEvents>();
  std::shared_ptr<FakeEjector> ejector = std::make_shared<FakeEjector>();
  std::shared_ptr<FakeDiskImages> images = std::make_shared<FakeDiskImages>();

  // The history is given to the model after start-up; with watchVolumes the start-up check
  // therefore finds no candidates.
  std::unique_ptr<Quillmere::StorrowModel> model(bool watchVolumes = false) {
    auto services = h.services();
    services.now = [at = now] { return at; };
    services.volumeEvents = events;
    services.ejector = ejector;
    services.diskImages = images;
    auto made = std::make_unique<Quillmere::StorrowModel>(services, h.state(), watchVolumes);
    made->setHistory(history);
    return made;
  }

  // Rebuilds the source list (which starts the checks) and lets them finish.
  static void check(Quillmere::StorrowModel& m, bool force = true) {
    m.refreshVolumes(force);
    drain(m);
  }

  std::optional<Quillmere::CardCopyMatch> result(const Quillmere::StorrowModel& m) const {
    auto it = m.cardCopyMatches().find(card.string());
    if (it == m.cardCopyMatches().end()) return std::nullopt;
    return it->second;
  }

  std::filesystem::path cacheFile() const { return h.state() / "CardCheckCache" / (uuid + ".json"); }
};

}  // namespace ModelTesting
