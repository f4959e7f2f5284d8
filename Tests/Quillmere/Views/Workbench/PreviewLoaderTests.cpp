// The preview window's loader: pictures upright by their Exif orientation, RAW files through
// their embedded preview, other files without a picture, and a new file replacing an old one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include "QuillmereDevices/EmbeddedPreview.h"
#include "TempDir.h"
#include "Views/Workbench/PreviewLoader.h"

namespace Quillmere {
namespace {

using TestSupport::TempDir;

// 80 × 40: red left half, blue right half.
QImage twoHalves(int width = 80, int height = 40) {
  // Two flat halves show after a load which side ended up where, and the 2:1 shape shows whether
  // width and height were swapped.
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  return image;
}

// Writes a JPEG and, when asked, its Exif orientation (and an Exif thumbnail).
void writeJpeg(const std::filesystem::path& path, const QImage& image, int orientation,
               const QImage* thumbnail = nullptr) {
  // A fatal check in a helper ends only the helper, and it requires a void return type. The
  // calling test goes on and fails later, when it loads the file.
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPEG", 95));
  // With neither an orientation nor a thumbnail the file stays as Qt wrote it.
  if (orientation == 0 && thumbnail == nullptr) return;
  auto exiv = Exiv2::ImageFactory::open(path.string());
  exiv->readMetadata();
  // This is a copy of the metadata. Changes to it reach the file only through setExifData and
  // writeMetadata at the end.
  Exiv2::ExifData exif = exiv->exifData();
  // Exif stores the orientation as a 16-bit number, and the type of the assigned value decides the
  // type of the tag, hence the cast.
  if (orientation != 0) exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
  if (thumbnail != nullptr) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    thumbnail->save(&buffer, "JPEG", 95);
    // The thumbnail is written into exif itself, so this has to happen before exif is handed back
    // to the image.
    Exiv2::ExifThumb thumb(exif);
    thumb.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), static_cast<long>(bytes.size()));
  }
  exiv->setExifData(exif);
  exiv->writeMetadata();
}

// JPEG is lossy, so the colours are tested against limits and not for exact values.
bool isRed(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }

bool waitForState(PreviewLoader& loader, PreviewLoader::State state) {
  // qWaitFor runs the event loop while it waits, so that the loader's answer can be delivered. It
  // gives up after 10 seconds and returns false.
  return QTest::qWaitFor([&] { return loader.state() == state; }, 10'000);
}

TEST(PreviewLoader, JpegIsShownUprightByItsExifOrientationAndScaledToFit) {
  TempDir temp;
  writeJpeg(temp / "rotated.jpg", twoHalves(), 6);  // shown turned 90° clockwise
  PreviewLoader loader;
  // The upright picture is 40 × 80, so its height sets the scale: 30 / 80 = 0.375, and 40 × 0.375
  // = 15 gives the width.
  loader.setMaximumSize({30, 30});
  loader.show(QString::fromStdString((temp / "rotated.jpg").string()), QStringLiteral("JPG"));
  // The state is Loading as soon as show returns; the picture can arrive only later, while the
  // test waits.
  EXPECT_EQ(loader.state(), PreviewLoader::State::Loading);
  ASSERT_TRUE(waitForState(loader, PreviewLoader::State::Picture));
  const auto& image = loader.image();
  EXPECT_EQ(image.size(), QSize(15, 30));  // 40 × 80 upright, scaled into 30 × 30
  EXPECT_TRUE(isRed(image.pixel(7, 2)));   // the left half is now on top
  // Rows 2 and 27 lie well away from the colour border at row 15, where scaling and compression
  // blend the halves.
  EXPECT_TRUE(isBlue(image.pixel(7, 27)));
}

TEST(PreviewLoader, OrientationTableMatchesTheImageReader) {
  // Our own turn (used for embedded RAW previews) against Qt's reading of the same Exif value.
  TempDir temp;
  // Four different corners tell all eight orientations apart, the mirrored ones included, and the
  // unequal sides reveal a missing quarter turn.
  QImage quadrants(60, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      quadrants.setPixel(
          x, y,
          x < 30 ? (y < 20 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (y < 20 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
  // 1 to 8 is the full range of Exif orientation values.
  for (int orientation = 1; orientation <= 8; ++orientation) {
    auto path = temp / ("o" + std::to_string(orientation) + ".jpg");
    writeJpeg(path, quadrants, orientation);
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAutoTransform(true);
    const QImage expected = reader.read();
    QImageReader plainReader(QString::fromStdString(path.string()));
    // This reader leaves the pixels as stored, so the turn comes from orientedImage alone.
    plainReader.setAutoTransform(false);
    const QImage ours = orientedImage(plainReader.read(), orientation);
    // The corner positions are computed from our picture and used on both, so the sizes have to
    // agree first.
    ASSERT_EQ(ours.size(), expected.size()) << orientation;
    for (auto [x, y] :
         {std::pair{3, 3}, {ours.width() - 4, 3}, {3, ours.height() - 4}, {ours.width() - 4, ours.height() - 4}}) {
      // Each sample lies three pixels in from a corner, inside a single quadrant. Any two quadrant
      // colours differ by 510 in the summed channels, so a limit of 90 absorbs compression noise
      // but not a wrong turn.
      const QRgb a = ours.pixel(x, y), b = expected.pixel(x, y);
      EXPECT_LT(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 90)
          << "orientation " << orientation << " at " << x << "," << y;
    }
  }
}

// The category passed to show, not the file extension, selects the embedded preview, so a JPEG
// with a thumbnail can stand for a RAW file.
TEST(PreviewLoader, RawGoesThroughTheEmbeddedPreview) {
  TempDir temp;
  const QImage thumbnail = twoHalves(16, 8);
  // The main picture is 160 × 80 and the thumbnail 16 × 8, so the size of the result tells which
  // of them was loaded.
  writeJpeg(temp / "photo.jpg", twoHalves(160, 80), 8, &thumbnail);
  auto embedded = readEmbeddedPreview(temp / "photo.jpg");
  ASSERT_TRUE(embedded);
  EXPECT_EQ(embedded->orientation, 8);
  EXPECT_FALSE(embedded->data.empty());

  PreviewLoader loader;
  loader.show(QString::fromStdString((temp / "photo.jpg").string()), QStringLiteral("RAW"));
  ASSERT_TRUE(waitForState(loader, PreviewLoader::State::Picture));
  // The embedded 16 × 8 picture, turned 90° counter-clockwise by the photo's orientation.
  EXPECT_EQ(loader.image().size(), QSize(8, 16));
  // A counter-clockwise quarter turn brings the right half, the blue one, to the top.
  EXPECT_TRUE(isBlue(loader.image().pixel(4, 2)));
  EXPECT_TRUE(isRed(loader.image().pixel(4, 13)));
  // A file that does not exist gives an empty result instead of an exception.
  EXPECT_FALSE(readEmbeddedPreview(temp / "nothing.arw"));
}

TEST(PreviewLoader, OtherFilesGetNoPictureAndUnreadablePicturesFail) {
  TempDir temp;
  TestSupport::writeFile(temp / "clip.mp4", "not really a film");
  TestSupport::writeFile(temp / "broken.jpg", "not a jpeg");
  PreviewLoader loader;
  // The category decides here as well: a video gets no picture, whatever the file contains.
  loader.show(QString::fromStdString((temp / "clip.mp4").string()), QStringLiteral("视频"));
  EXPECT_EQ(loader.state(), PreviewLoader::State::NoPicture);  // at once, nothing read
  EXPECT_TRUE(loader.image().isNull());
  // The broken file is listed as a picture, so it is really read, and the failure shows only after
  // that read.
  loader.show(QString::fromStdString((temp / "broken.jpg").string()), QStringLiteral("JPG"));
  ASSERT_TRUE(waitForState(loader, PreviewLoader::State::Failed));
  // Clearing also leaves the Failed state behind.
  loader.clear();
  EXPECT_EQ(loader.state(), PreviewLoader::State::Empty);
}

TEST(PreviewLoader, OpensTheShownFileWithTheDefaultApplicationAndNothingWhenNoneIsShown) {
  TempDir temp;
  TestSupport::writeFile(temp / "clip.mp4", "film");
  // Declared before the loader, so the list outlives the opener that refers to it.
  std::vector<QUrl> opened;
  PreviewLoader loader;
  loader.openWithDefaultApplication();  // no opener yet, no file: nothing
  // The opener records the address, so the test starts no real application.
  loader.setOpener([&](const QUrl& url) { opened.push_back(url); });
  loader.openWithDefaultApplication();
  EXPECT_TRUE(opened.empty());
  loader.show(QString::fromStdString((temp / "clip.mp4").string()), QStringLiteral("视频"));
  // A file in the NoPicture state can still be opened, since opening needs only a shown path.
  loader.openWithDefaultApplication();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString((temp / "clip.mp4").string())));
  loader.clear();
  loader.openWithDefaultApplication();
  // After clear there is no shown file, so the earlier one must not be opened a second time.
  EXPECT_EQ(opened.size(), 1u);
}

TEST(PreviewLoader, ANewFileReplacesTheOldOneAndItsLateAnswerIsDropped) {
  TempDir temp;
  // The first file is a pipe: its read waits until the test writes the picture into it.
  const auto late = temp / "late.jpg";
  ASSERT_EQ(::mkfifo(late.c_str(), 0600), 0);
  // The two pictures differ in size, 20 × 10 against 90 × 30, so the size shows whose answer the
  // loader holds.
  writeJpeg(temp / "second.jpg", twoHalves(20, 10), 0);
  writeJpeg(temp / "piped.jpg", twoHalves(90, 30), 0);

  PreviewLoader loader;
  QSignalSpy changes(&loader, &PreviewLoader::changed);
  // Nothing has been written to the pipe yet, so this read cannot finish. Show must return all the
  // same, or the next call would never be reached.
  loader.show(QString::fromStdString(late.string()), QStringLiteral("JPG"));
  loader.show(QString::fromStdString((temp / "second.jpg").string()), QStringLiteral("JPG"));
  ASSERT_TRUE(waitForState(loader, PreviewLoader::State::Picture));
  EXPECT_EQ(loader.image().size(), QSize(20, 10));
  EXPECT_EQ(loader.path(), QString::fromStdString((temp / "second.jpg").string()));

  // Now the first read gets its picture and answers; the answer must not replace the second.
  const int before = static_cast<int>(changes.count());
  const auto bytes = TestSupport::readFile(temp / "piped.jpg");
  // Opening a pipe for writing waits until a reader has it open; here that reader is the loader's
  // first read.
  const int fd = ::open(late.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  // Closing the pipe gave the reader its end of file. Waiting for the read to finish matters:
  // checked earlier, the test would pass before there was any late answer to drop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return loader.readsRunning() == 0; }, 10'000));
  QCoreApplication::processEvents();  // delivers what the pipe's read posted
  EXPECT_EQ(loader.image().size(), QSize(20, 10));
  EXPECT_EQ(loader.path(), QString::fromStdString((temp / "second.jpg").string()));
  // The dropped answer must not send changed either, or the window would redraw for nothing.
  EXPECT_EQ(changes.count(), before);
}

}  // namespace
}  // namespace Quillmere
