/*
 * Writes small photos into a fresh temporary directory, reads them back with readImageMetadata and
 * compares the whole result. The fixtures put make and model in through exiv2, so the reader is
 * checked against files produced by a real Exif writer. A readable picture without Exif and a file
 * that cannot be read must stay distinguishable: empty strings with a size against nullopt.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "QuillmereDevices/ImageMetadata.h"
#include "TempDir.h"

using DeviceFixtures::ExifFields;
using Quillmere::ImageMetadata;
using Quillmere::readImageMetadata;

namespace {

TEST(ImageMetadata, ReadsMakeModelAndSizeOfEachContainer) {
  TestSupport::TempDir dir;
  DeviceFixtures::writeJpeg(dir / "a.jpg", {"Canon", "Canon EOS R5", {}, {}});
  DeviceFixtures::writeJpeg(dir / "b.jpg", {"Canon", "Canon EOS R6", 6000, 4000});
  DeviceFixtures::writeTiff(dir / "c.tif", {"SONY", "ILCE-7M4", {}, {}});
  DeviceFixtures::writeHeic(dir / "d.heic", {"Apple", "iPhone 15 Pro", 4032, 3024});

  // Without Exif pixel dimensions the frame's own size counts (the JPEG's frame header, the
  // TIFF's IFD0); with them, the Exif size.
  EXPECT_EQ(readImageMetadata(dir / "a.jpg"), (ImageMetadata{"Canon", "Canon EOS R5", 1, 1}));
  EXPECT_EQ(readImageMetadata(dir / "b.jpg"), (ImageMetadata{"Canon", "Canon EOS R6", 6000, 4000}));
  EXPECT_EQ(readImageMetadata(dir / "c.tif"), (ImageMetadata{"SONY", "ILCE-7M4", 1, 1}));
  // The HEIC fixture holds no picture, so 4032 × 3024 can come only from its Exif item.
  EXPECT_EQ(readImageMetadata(dir / "d.heic"), (ImageMetadata{"Apple", "iPhone 15 Pro", 4032, 3024}));
}

TEST(ImageMetadata, PhotoWithoutExifHasSizeButNoCamera) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "plain.jpg", DeviceFixtures::minimalJpeg());
  EXPECT_EQ(readImageMetadata(dir / "plain.jpg"), (ImageMetadata{"", "", 1, 1}));
}

TEST(ImageMetadata, UnreadableFilesGiveNothing) {
  TestSupport::TempDir dir;
  DeviceFixtures::writeJpeg(dir / "whole.jpg", {"Canon", "Canon EOS R5", {}, {}});
  // The cuts are taken from a file that reads well when complete, so the missing bytes alone
  // explain the failure.
  const std::string whole = TestSupport::readFile(dir / "whole.jpg");
  // Cut inside the Exif segment, and cut right after the start-of-image marker.
  TestSupport::writeFile(dir / "cut-in-exif.jpg", whole.substr(0, 40));
  TestSupport::writeFile(dir / "cut-after-soi.jpg", whole.substr(0, 2));
  TestSupport::writeFile(dir / "empty.jpg", "");
  TestSupport::writeFile(dir / "text.jpg", "not a picture\n");
  std::filesystem::create_directory(dir / "folder.jpg");

  // missing.jpg is deliberately never created: an absent path must give nullopt, as the directory
  // does.
  for (const char* name :
       {"cut-in-exif.jpg", "cut-after-soi.jpg", "empty.jpg", "text.jpg", "folder.jpg", "missing.jpg"}) {
    EXPECT_EQ(readImageMetadata(dir / name), std::nullopt) << name;
  }
}

}  // namespace
