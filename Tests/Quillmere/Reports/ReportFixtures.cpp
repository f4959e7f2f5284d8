/*
 * Builds fixed job inputs for the report tests: a completed, a failed, a quick and a
 * multi-destination job. Each builder fills one input from literals, with dates parsed by utc(),
 * rows assembled by row() and checksums made up by fakeHash(). Nothing depends on the clock or on
 * files, so repeated calls give equal inputs.
 */
#include "ReportFixtures.h"

#include <stdexcept>

namespace ReportTests {

using Quillmere::ReportFileInput;
using Quillmere::ReportInput;

// Throws on text that does not parse, so a mistyped literal stops the test instead of leaving a
// job without a date.
StorrowCore::Date utc(const std::string& text) {
  auto date = StorrowCore::parseIso8601(text);
  if (!date) throw std::invalid_argument("bad date literal " + text);
  return *date;
}

// Digits come from a linear congruential generator whose unsigned arithmetic wraps, so a seed
// gives the same digits on each call. With seed 0 the state starts at 1 and steps to 1103527590,
// whose bits 16 to 19 give the digit 6. Callers match the length to the algorithm: 64 digits for
// sha256, 32 for md5, 16 for xxh64.
std::string fakeHash(std::size_t length, unsigned seed) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  unsigned state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after a few steps, so the digit is taken from
    // higher up.
    out += digits[(state >> 16) & 0xF];
  }
  return out;
}

ReportFileInput row(std::string source, std::string destination, std::int64_t bytes, std::string action,
                    std::string algorithm, std::optional<std::string> hash, std::optional<std::string> readSource) {
  return ReportFileInput{std::move(source), std::move(destination), bytes, std::move(action), std::move(algorithm),
                         std::move(hash),   std::move(readSource)};
}

ReportInput completedJob() {
  ReportInput input;
  input.id = "6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B";
  input.startedAt = utc("2025-03-01T08:30:00Z");
  input.finishedAt = utc("2025-03-01T08:42:05Z");
  input.source = "/Volumes/EOS_DIGITAL";
  input.destinations = {"/Volumes/Archive A/客户项目", "/Volumes/Backup/客户项目"};
  input.relativeFolder = "2025.03.01/婚礼 现场";
  input.mediaOnly = true;
  input.categorize = true;
  input.verification = "sha256";
  const std::string clip = "/Volumes/EOS_DIGITAL/DCIM/100CANON/A001.MP4";
  const std::string still = "/Volumes/EOS_DIGITAL/DCIM/100CANON/IMG_0001.CR3";
  // Two sources times two destinations make the four expected copies. Both rows of a source share
  // a seed, hence one checksum; the last row was skipped yet still carries its hash.
  input.records = {
      row(clip, "/Volumes/Archive A/客户项目/2025.03.01/婚礼 现场/视频/A001.MP4", 104857600, "copied", "sha256",
          fakeHash(64, 1)),
      row(clip, "/Volumes/Backup/客户项目/2025.03.01/婚礼 现场/视频/A001.MP4", 104857600, "copied", "sha256",
          fakeHash(64, 1)),
      row(still, "/Volumes/Archive A/客户项目/2025.03.01/婚礼 现场/RAW/IMG_0001.CR3", 31457280, "copied", "sha256",
          fakeHash(64, 2)),
      row(still, "/Volumes/Backup/客户项目/2025.03.01/婚礼 现场/RAW/IMG_0001.CR3", 31457280, "skipped", "sha256",
          fakeHash(64, 2)),
  };
  input.status = "completed";
  input.expectedFileCopies = 4;
  return input;
}

ReportInput failedJob() {
  ReportInput input;
  input.id = "0B7E5A19-3C2D-4E8F-9A6B-1C2D3E4F5A6B";
  input.startedAt = utc("2025-03-02T14:05:10Z");
  input.finishedAt = utc("2025-03-02T14:06:02Z");
  input.source = "/Volumes/CARD";
  input.destinations = {"/Volumes/Archive/Jobs"};
  input.relativeFolder = "2025.03.02/CARD";
  input.mediaOnly = false;
  input.categorize = false;
  input.verification = "md5";
  // Three rows stand against six expected copies, and the error names IMG_0003.JPG, which has no
  // row. The conflict row has no hash and says quick although the job uses md5. The last name
  // holds quotes, one backslash and a real line feed, which quoted or line-based formats have to
  // escape.
  input.records = {
      row("/Volumes/CARD/DCIM/100CANON/IMG_0001.JPG",
          "/Volumes/Archive/Jobs/2025.03.02/CARD/DCIM/100CANON/IMG_0001.JPG", 5242880, "copied", "md5",
          fakeHash(32, 3)),
      row("/Volumes/CARD/DCIM/100CANON/IMG_0002.JPG",
          "/Volumes/Archive/Jobs/2025.03.02/CARD/DCIM/100CANON/IMG_0002.JPG", 4194304, "skipped-conflict", "quick",
          std::nullopt),
      row("/Volumes/CARD/PRIVATE/say \"hi\" \\ take\n2.MOV",
          "/Volumes/Archive/Jobs/2025.03.02/CARD/PRIVATE/say \"hi\" \\ take\n2.MOV", 73400320, "copied", "md5",
          fakeHash(32, 4)),
  };
  input.status = "failed";
  input.error = "设备或源文件在任务中发生变化：/Volumes/CARD/DCIM/100CANON/IMG_0003.JPG";
  input.expectedFileCopies = 6;
  return input;
}

ReportInput quickJob() {
  ReportInput input;
  input.id = "A1B2C3D4-E5F6-4789-8ABC-DEF012345678";
  input.startedAt = utc("2025-03-03T09:00:00Z");
  input.finishedAt = utc("2025-03-03T09:00:42Z");
  input.source = "/Users/shoot/Desktop/航拍 素材";
  input.destinations = {"/Volumes/Fast SSD"};
  input.relativeFolder = "";
  input.mediaOnly = false;
  input.categorize = false;
  input.verification = "quick";
  // With an empty relative folder the files sit directly under the destination. One has zero
  // bytes, and the skipped one carries a sha256 hash in a quick job. The expected copy count is
  // left at its default.
  input.records = {
      row("/Users/shoot/Desktop/航拍 素材/DJI_0001.MP4", "/Volumes/Fast SSD/DJI_0001.MP4", 209715200, "copied", "quick",
          std::nullopt),
      row("/Users/shoot/Desktop/航拍 素材/DJI_0002.MP4", "/Volumes/Fast SSD/DJI_0002.MP4", 0, "copied", "quick",
          std::nullopt),
      row("/Users/shoot/Desktop/航拍 素材/DJI_0003.MP4", "/Volumes/Fast SSD/DJI_0003.MP4", 1048576, "skipped", "sha256",
          fakeHash(64, 5)),
  };
  input.status = "completed";
  return input;
}

ReportInput dualJob() {
  ReportInput input;
  input.id = "5D4C3B2A-1F0E-4D9C-8B7A-6F5E4D3C2B1A";
  input.startedAt = utc("2025-03-04T20:10:00Z");
  input.finishedAt = utc("2025-03-04T20:31:30Z");
  input.source = "/Volumes/Untitled";
  input.destinations = {"/Volumes/Primary", "/Volumes/Backup 1", "/Volumes/Backup 2"};
  input.relativeFolder = "2025.03.04/Drone";
  input.mediaOnly = true;
  input.categorize = true;
  input.verification = "xxh64";
  const std::string clipA = "/Volumes/Untitled/DCIM/DJI_001/DJI_0001.MP4";
  const std::string clipB = "/Volumes/Untitled/DCIM/DJI_001/DJI_0002.MP4";
  const std::string primaryA = "/Volumes/Primary/2025.03.04/Drone/视频/DJI_0001.MP4";
  const std::string primaryB = "/Volumes/Primary/2025.03.04/Drone/视频/DJI_0002.MP4";
  // Backup rows keep the card as source but give the primary copy as the file read; primary rows
  // leave that out. Two clips on three destinations make six rows, and each clip keeps one seed
  // throughout.
  input.records = {
      row(clipA, primaryA, 524288000, "copied", "xxh64", fakeHash(16, 6)),
      row(clipB, primaryB, 262144000, "copied", "xxh64", fakeHash(16, 7)),
      row(clipA, "/Volumes/Backup 1/2025.03.04/Drone/视频/DJI_0001.MP4", 524288000, "copied", "xxh64", fakeHash(16, 6),
          primaryA),
      row(clipB, "/Volumes/Backup 1/2025.03.04/Drone/视频/DJI_0002.MP4", 262144000, "copied", "xxh64", fakeHash(16, 7),
          primaryB),
      row(clipA, "/Volumes/Backup 2/2025.03.04/Drone/视频/DJI_0001.MP4", 524288000, "copied", "xxh64", fakeHash(16, 6),
          primaryA),
      row(clipB, "/Volumes/Backup 2/2025.03.04/Drone/视频/DJI_0002.MP4", 262144000, "copied", "xxh64", fakeHash(16, 7),
          primaryB),
  };
  input.status = "completed";
  input.expectedFileCopies = 6;
  return input;
}

}  // namespace ReportTests
