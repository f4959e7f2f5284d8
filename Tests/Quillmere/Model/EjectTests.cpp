// The guarded eject with a fake ejector: its refusals in their order, what an allowed eject
// hands on and what its answer does, and the completed card's offer.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "Model/EjectGuard.h"
#include "Model/ModelTexts.h"
#include "ScanGate.h"

using namespace Quillmere;
using ModelTesting::CardFixture;
using ModelTesting::drain;

namespace {

QString text(const char* bytes) { return QString::fromUtf8(bytes); }

// The flags come in the order removable, ejectable, internal, so values(false, true, false) is an
// external disk that can be ejected. An empty flag is one that could not be told; the other fields
// are the same for every volume here.
VolumeValues values(std::optional<bool> removable, std::optional<bool> ejectable, std::optional<bool> internal) {
  return VolumeValues{removable, ejectable, internal, true, 1000, 500};
}

// CardFixture already brings the card's volume, which stays at index 0. Later tests reach into the
// list by position, so new volumes belong at the end.
struct Eject : ::testing::Test {
  CardFixture f;
  std::filesystem::path usb = f.media / "USB";
  std::filesystem::path home = userHomeFolder().value_or("/root");
  std::unique_ptr<StorrowModel> model;

  void SetUp() override {
    auto& v = *f.h.volumes;
    // USB has to be pushed first: it lands at index 1, right behind the card, and
    // TheAnswerLandsOnTheMessageLine erases it by that index.
    v.volumes.push_back(MountedVolume{usb, "USB", "USB-1", values(false, true, false)});
    v.volumes.push_back(MountedVolume{f.media / "DATA", "DATA", "D-1", values(false, false, true)});
    v.volumes.push_back(MountedVolume{f.media / "BAY", "BAY", "B-1", values(false, true, true)});  // hot-swap bay
    // UNREAD has no values at all, while VAGUE below has values whose three flags are empty. They
    // are separate ways of not knowing, and both must end in a refusal.
    v.volumes.push_back(MountedVolume{f.media / "UNREAD", "UNREAD", std::nullopt, std::nullopt});
    v.volumes.push_back(
        MountedVolume{f.media / "VAGUE", "VAGUE", std::nullopt, values(std::nullopt, std::nullopt, std::nullopt)});
    v.hiddenVolumes.push_back(MountedVolume{"/usr", "usr", "U-1", values(false, false, false)});
    // The home volume carries the same flags as USB, which may be ejected. A refusal can therefore
    // come only from the home folder lying on it, not from its flags.
    v.hiddenVolumes.push_back(MountedVolume{home, home.filename().string(), "H-1", values(false, true, false)});
    model = f.model(false);
  }

  // Puts the model into the state of a running job without starting one: a queue entry marked
  // running, the busy flag, and an active ID equal to the entry's historyID.
  void runJob(const std::filesystem::path& source, std::vector<std::filesystem::path> destinations) {
    QueueJob job;
    job.historyID = "H-RUN";
    job.status = QueueJob::Status::running;
    job.configuration.source = source;
    job.configuration.destinations = std::move(destinations);
    model->setQueue({job});
    model->setBusy(true);
    model->setActiveJobID("H-RUN");
  }
};

TEST_F(Eject, RefusesInOrderWhatMustStay) {
  struct Case {
    const char* what;
    std::filesystem::path url;
    bool jobOnUsb;
    const char* message;  // nullptr: allowed
  };
  // Order matters among the allowed rows: no request is ever answered, so they pile up as BAY at
  // 0, USB at 1 and the card at 2, and the check after the loop reads index 1.
  const std::vector<Case> cases{
      {"a path no volume holds", "relative/folder", false, ModelTexts::volumeUnknown},
      {"the system volume", "/", false, ModelTexts::systemVolume},
      {"a folder on the system volume", "/etc/ssh", false, ModelTexts::systemVolume},
      {"the volume of /usr", "/usr/share/doc", false, ModelTexts::systemVolume},
      {"the home folder's volume", home / "Videos", false, ModelTexts::systemVolume},
      {"fixed internal storage", f.media / "DATA", false, ModelTexts::systemVolume},
      {"values that cannot be read", f.media / "UNREAD", false, ModelTexts::systemVolume},
      {"values that do not say internal or not", f.media / "VAGUE", false, ModelTexts::systemVolume},
      {"the running job's destination, deep inside", usb / "Projects/2024", true, ModelTexts::volumeInUse},
      {"an internal bay that ejects", f.media / "BAY", false, nullptr},
      {"a USB disk through a folder on it", usb / "Projects/2024", false, nullptr},
      {"an unrelated card during a job", f.card, true, nullptr},
  };
  for (const auto& c : cases) {
    // Clears the job a former row may have set up, which would otherwise go on holding the USB
    // volume for the rows that expect it to be free.
    model->setBusy(false);
    model->setQueue({});
    // The job writes to Backup while the row passes Projects/2024. Neither folder contains the
    // other, so only a comparison by volume finds the conflict. USB is also the second
    // destination, so looking at the first one is not enough.
    if (c.jobOnUsb) runJob(f.media / "SRC", {f.h.temp / "elsewhere", usb / "Backup"});
    model->setMessage("before");
    auto requests = f.ejector->requests.size();
    model->ejectVolume(c.url, false);
    if (c.message) {
      EXPECT_EQ(model->message(), text(c.message)) << c.what;
      EXPECT_EQ(f.ejector->requests.size(), requests) << c.what;
    } else {
      // An allowed eject leaves the line alone until its answer comes; no answer is given here.
      EXPECT_EQ(model->message(), "before") << c.what;
      ASSERT_EQ(f.ejector->requests.size(), requests + 1) << c.what;
    }
  }
  // The whole volume goes, not the folder that was passed.
  EXPECT_EQ(f.ejector->requests.at(1).mountPoint, usb);
}

TEST_F(Eject, TheRunningJobIsAskedAboutBeforeTheSystemVolumes) {
  // The source is on the system volume, just as /etc is, so both refusals would fit and the
  // message shows which is asked first. It also shows that a job holds its source's volume, not
  // only its destinations'.
  runJob("/srv/footage", {usb / "Backup"});
  model->ejectVolume("/etc", false);
  EXPECT_EQ(model->message(), text(ModelTexts::volumeInUse));
  // A queued job that does not run holds nothing.
  model->setBusy(false);
  // The queue entry still says running and its ID is still the active one; clearing busy alone
  // releases the disk.
  model->ejectVolume(usb, false);
  EXPECT_EQ(f.ejector->requests.size(), 1u);
}

TEST_F(Eject, TheAnswerLandsOnTheMessageLine) {
  model->ejectVolume(usb, false);
  ASSERT_EQ(f.ejector->requests.size(), 1u);
  // The first argument is the request's index. A text with it means failure and is appended
  // unchanged to the message; without one the eject succeeded.
  f.ejector->answer(0, "Error unmounting /dev/sdb1: target is busy");
  // Applied in a turn of its own.
  EXPECT_NE(model->message(), text(ModelTexts::ejectFailed) + "Error unmounting /dev/sdb1: target is busy");
  drain(*model);
  EXPECT_EQ(model->message(), text(ModelTexts::ejectFailed) + "Error unmounting /dev/sdb1: target is busy");

  model->refreshVolumes(false);
  ASSERT_EQ(model->sources().size(), 3u);  // CARD, USB and BAY
  model->ejectVolume(usb, false);
  // The disk must leave the list before the answer is given, because the sources are rebuilt when
  // the answer is applied.
  f.h.volumes->volumes.erase(f.h.volumes->volumes.begin() + 1);  // the USB disk is gone
  f.ejector->answer(1);
  drain(*model);
  EXPECT_EQ(model->message(), text(ModelTexts::ejected) + "USB");
  EXPECT_EQ(model->sources().size(), 2u);  // rebuilt after the eject
}

TEST_F(Eject, WithoutAnEjectorEveryEjectFails) {
  auto services = f.h.services();
  // Only this copy of the services loses its ejector. The disk still passes the guard, so the
  // failure comes from the step after it and is reported like an ejector's own.
  services.ejector.reset();
  StorrowModel bare(services, f.h.state(), false);
  bare.ejectVolume(usb, false);
  drain(bare);
  EXPECT_EQ(bare.message(), text(ModelTexts::ejectFailed) + text(ModelTexts::noEjectService));
}

struct CompletedCard : Eject {
  void SetUp() override {
    Eject::SetUp();
    model->setCompletedCard(StorrowModel::CompletedCard{f.card, f.uuid});
  }
};

TEST_F(CompletedCard, IsEjectedOnceAndTheOfferGoes) {
  // The spy has to exist before the eject to count both changes: true when it begins, false when
  // the answer is applied.
  QSignalSpy ejecting(model.get(), &StorrowModel::ejectingCardChanged);
  model->ejectCompletedCard();
  ASSERT_EQ(f.ejector->requests.size(), 1u);
  EXPECT_EQ(f.ejector->requests[0].mountPoint, f.card);
  EXPECT_TRUE(model->ejectingCard());
  EXPECT_FALSE(model->canStart());
  model->ejectCompletedCard();  // already under way
  EXPECT_EQ(f.ejector->requests.size(), 1u);

  f.ejector->answer(0);
  drain(*model);
  EXPECT_FALSE(model->ejectingCard());
  EXPECT_FALSE(model->completedCard());
  EXPECT_EQ(model->message(), text(ModelTexts::ejected) + "CARD");
  EXPECT_EQ(ejecting.count(), 2);
}

TEST_F(CompletedCard, AFailedEjectKeepsTheOfferForAnotherTry) {
  model->ejectCompletedCard();
  f.ejector->answer(0, "no");
  drain(*model);
  EXPECT_FALSE(model->ejectingCard());
  EXPECT_TRUE(model->completedCard());
  EXPECT_EQ(model->message(), text(ModelTexts::ejectFailed) + "no");
  model->ejectCompletedCard();
  EXPECT_EQ(f.ejector->requests.size(), 2u);
}

TEST_F(CompletedCard, AnotherCardInTheSlotIsNotEjected) {
  // The mount point stays the same and only the identifier differs, so a check by path alone would
  // eject the wrong card.
  f.h.volumes->volumes[0].uuid = "0000-AAAA";
  model->ejectCompletedCard();
  EXPECT_TRUE(f.ejector->requests.empty());
  EXPECT_FALSE(model->completedCard());
  EXPECT_EQ(model->message(), text(ModelTexts::completedCardGone));
}

TEST_F(CompletedCard, NothingHappensWhileAJobRuns) {
  // No job is queued, so busy alone is enough here. ejectVolume is less strict: it lets an
  // unrelated card go during a job.
  model->setBusy(true);
  model->setMessage("before");
  model->ejectCompletedCard();
  EXPECT_TRUE(f.ejector->requests.empty());
  EXPECT_EQ(model->message(), "before");
}

TEST(EjectWork, TheCardsOwnCheckAndScanStopBeforeTheEject) {
  CardFixture f;
  f.addFile("DCIM/100CANON/IMG_0001.JPG", 30000, 1);
  f.record(f.job());
  // The gate must be in place before the model starts a scan, or that scan would run through
  // unheld.
  ModelTesting::ScanGate gate(f.h.engine);
  auto model = f.model(false);
  model->refreshVolumes(true);                                   // the card check starts and is held
  model->selectSource(QString::fromStdString(f.card.string()));  // so is the preview scan
  // Ejecting before both scans are held could cancel work that never began, and the two recorded
  // calls checked below would not be certain.
  gate.waitForHeldScans(2);
  ASSERT_TRUE(model->scanning());

  model->ejectVolume(f.card, false);
  ASSERT_EQ(f.ejector->requests.size(), 1u);
  // The flag falls while the gate is still closed, so the model does not wait for the engine to
  // return from a cancelled scan.
  EXPECT_FALSE(model->scanning());
  gate.open();
  drain(*model);
  // Both had been cancelled by the time the ejector was asked; neither published anything.
  auto calls = gate.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].cancelledWhenReleased);
  EXPECT_TRUE(calls[1].cancelledWhenReleased);
  EXPECT_FALSE(f.result(*model));
  EXPECT_TRUE(model->files().empty());
}

}  // namespace
