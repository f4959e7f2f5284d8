// A runner over a real model (real state folder, real report writer by default) whose seams
// are held still: the engine's run is a script of the test, the worker runs inline, the clock
// and the one-second scheduler move only when the test says so, and the sleep inhibitor,
// terminate and the end-of-job hook only count.
#pragma once

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Model/QueueJob.h"
#include "Model/StorrowModel.h"
#include "ModelHarness.h"
#include "Runner/JobRunner.h"
#include "StorrowCore/StorrowError.h"
#include "VolumeDutyFakes.h"

namespace RunnerTesting {

struct CountingInhibitor : Quillmere::SleepInhibitor {
  struct Hold : Quillmere::SleepInhibition {
    explicit Hold(int& held) : held_(held) { ++held_; }
    ~Hold() override { --held_; }
    int& held_;
  };
  int held = 0;
  std::vector<std::string> reasons;
  std::unique_ptr<Quillmere::SleepInhibition> inhibit(const std::string& reason) override {
    reasons.push_back(reason);
    return std::make_unique<Hold>(held);
  }
};

// The engine's run as a test writes it.
using EngineScript =
    std::function<StorrowCore::CopyReport(const StorrowCore::CopyConfiguration&, StorrowCore::CopyControl&,
                                          const std::function<void(const StorrowCore::CopyRecord&)>&,
                                          const std::function<void(const StorrowCore::CopyProgress&)>&)>;

struct RunnerHarness {
  ModelTesting::ModelHarness h;
  std::unique_ptr<Quillmere::StorrowModel> model;
  std::unique_ptr<Quillmere::JobRunner> runner;
  std::shared_ptr<ModelTesting::FakeEjector> ejector = std::make_shared<ModelTesting::FakeEjector>();
  std::shared_ptr<CountingInhibitor> inhibitor = std::make_shared<CountingInhibitor>();
  std::vector<Quillmere::TransferOutcome> outcomes;
  std::vector<QString> phaseAtEnd;
  std::vector<QString> messageAtEnd;
  std::vector<bool> successAtEnd;
  // Where on the stack each call of the hook ran (a deeper call has a lower address).
  std::vector<std::uintptr_t> hookFrames;
  std::vector<std::function<void()>> scheduled;
  std::chrono::steady_clock::time_point clock{std::chrono::hours(1)};
  int terminated = 0;
  int engineCalls = 0;
  EngineScript script;

  // Every run of the engine goes through the test's script (set before or after make()).
  void make(bool threadWorker = false) {
    h.engine.run = [this](const StorrowCore::CopyConfiguration& c, StorrowCore::CopyControl& control,
                          const std::function<void(const StorrowCore::CopyRecord&)>& onRecord,
                          const std::function<void(const StorrowCore::CopyProgress&)>& progress) {
      ++engineCalls;
      return script(c, control, onRecord, progress);
    };
    auto services = h.services();
    services.ejector = ejector;
    model = std::make_unique<Quillmere::StorrowModel>(services, h.state(), false);
    Quillmere::RunnerServices s;
    if (threadWorker)
      s.worker = std::make_unique<Quillmere::ThreadJobWorker>();
    else
      s.worker = std::make_unique<Quillmere::InlineJobWorker>();
    s.steadyNow = [this] { return clock; };
    s.now = [] { return std::chrono::system_clock::now(); };
    s.afterOneSecond = [this](std::function<void()> call) { scheduled.push_back(std::move(call)); };
    s.inhibitor = inhibitor;
    s.terminate = [this] { ++terminated; };
    s.notifyTransferOutcome = [this](Quillmere::TransferOutcome o) {
      int frame = 0;
      hookFrames.push_back(reinterpret_cast<std::uintptr_t>(&frame));
      outcomes.push_back(o);
      // The hook comes just before the job's end hands on to the next job.
      phaseAtEnd.push_back(model->phase());
      messageAtEnd.push_back(model->message());
      successAtEnd.push_back(model->success());
    };
    runner = std::make_unique<Quillmere::JobRunner>(*model, std::move(s));
  }

  // Delivers what the worker posted back, in order.
  void deliver() {
    for (int i = 0; i < 5; ++i) QCoreApplication::sendPostedEvents();
  }
  // One second passes: everything scheduled for it runs (and may schedule the next second).
  void tick() {
    auto due = std::move(scheduled);
    scheduled.clear();
    for (auto& call : due) call();
    deliver();
  }

  std::filesystem::path folder(const std::string& name) {
    auto path = h.temp / name;
    std::filesystem::create_directories(path);
    return path;
  }

  // A queued job from a real source folder to real destination folders outside every
  // removable-media root.
  Quillmere::QueueJob job(const std::string& name,
                          Quillmere::QueueJob::Status status = Quillmere::QueueJob::Status::queued) {
    Quillmere::QueueJob j;
    j.id = "J-" + name;
    j.historyID = "H-" + name;
    j.source = folder("src-" + name).string();
    j.targets = {folder("dst-" + name).string()};
    j.namespace_ = "2024.05.01/" + name;
    j.configuration.source = j.source;
    j.configuration.destinations = {j.targets[0]};
    j.configuration.relativeFolder = j.namespace_;
    j.configuration.keepParents = true;
    j.configuration.verify = StorrowCore::VerificationMode::sha256;
    j.status = status;
    j.detail = "等待开始";
    return j;
  }

  void startQueue(std::vector<Quillmere::QueueJob> jobs) {
    model->setQueue(std::move(jobs));
    model->setQueueEnabled(true);
    runner->runNextQueuedJob();
    deliver();
  }

  const Quillmere::QueueJob& queued(const std::string& name) const {
    for (const auto& j : model->queue())
      if (j.id == "J-" + name) return j;
    throw std::runtime_error("no job " + name);
  }
  const Quillmere::HistoryEntry* entry(const std::string& name) const {
    for (const auto& e : model->history())
      if (e.id == "H-" + name) return &e;
    return nullptr;
  }
};

inline StorrowCore::CopyRecord record(const std::string& source, const std::string& destination, std::int64_t bytes,
                                      StorrowCore::CopyAction action = StorrowCore::CopyAction::copied) {
  StorrowCore::CopyRecord r;
  r.source = source;
  r.destination = destination;
  r.bytes = bytes;
  r.action = action;
  r.verification = StorrowCore::VerificationMode::sha256;
  r.checksum = "00";
  return r;
}

// An engine that reports the given records and returns them as its report.
inline EngineScript returning(const std::vector<StorrowCore::CopyRecord>& records) {
  return [records](const StorrowCore::CopyConfiguration& c, StorrowCore::CopyControl&,
                   const std::function<void(const StorrowCore::CopyRecord&)>& onRecord,
                   const std::function<void(const StorrowCore::CopyProgress&)>& progress) {
    StorrowCore::CopyProgress last;
    last.phase = "已完成";
    last.totalFiles = last.completedFiles = static_cast<std::int64_t>(records.size());
    for (const auto& r : records) onRecord(r);
    progress(last);
    StorrowCore::CopyReport report;
    report.startedAt = report.finishedAt = std::chrono::system_clock::now();
    report.configuration = c;
    report.records = records;
    report.status = StorrowCore::CopyStatus::completed;
    return report;
  };
}

inline EngineScript throwing(const StorrowCore::StorrowError& error) {
  return
      [error](const StorrowCore::CopyConfiguration&, StorrowCore::CopyControl&,
              const std::function<void(const StorrowCore::CopyRecord&)>&,
              const std::function<void(const StorrowCore::CopyProgress&)>&) -> StorrowCore::CopyReport { throw error; };
}

}  // namespace RunnerTesting
