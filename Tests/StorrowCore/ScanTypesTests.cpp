/*
 * Checks the values a ScanResult derives from its file list, and the two questions a ScanOptions
 * answers: whether it filters at all, and whether it lets one file through. Small builders each
 * make a filter with a single field set and operator| merges them, so a table row reads like the
 * filter it tests. The table tests walk their rows in a loop and print the row's name on a
 * mismatch, so one bad row does not hide the others. File times and bounds hang on one fixed
 * moment, which keeps the results independent of the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "StorrowCore/ScanTypes.h"

using namespace StorrowCore;
using std::chrono::seconds;

namespace {

// Bounds are set exactly on this moment or one nanosecond to either side of it. That compiles only
// while Date resolves nanoseconds, because a time point does not convert implicitly to a coarser
// one.
const Date kModified = Date{} + seconds{1'714'521'600};

using Categories = std::vector<MediaCategory>;
using Extensions = std::vector<std::string>;

// One-field filters; `|` joins them.
ScanOptions after(Date date) {
  ScanOptions options;
  options.modifiedAfter = date;
  return options;
}
ScanOptions before(Date date) {
  ScanOptions options;
  options.modifiedBefore = date;
  return options;
}
// An empty list still sets the field, which is a filter that no file passes, unlike a field left
// unset. The argument's type picks between the two overloads, so callers write Categories{} or
// Extensions{}; a bare {} would be ambiguous.
ScanOptions only(Categories categories) {
  ScanOptions options;
  options.categories = std::move(categories);
  return options;
}
ScanOptions only(Extensions extensions) {
  ScanOptions options;
  options.extensions = std::move(extensions);
  return options;
}
ScanOptions proxies(bool exclude) {
  ScanOptions options;
  options.excludeVideoProxies = exclude;
  return options;
}
// Where both sides set a date or a list, the right side wins; lists are replaced, not joined. The
// tests ask whether a field is set, so an empty list on the right still counts and carries over.
ScanOptions operator|(ScanOptions a, const ScanOptions& b) {
  if (b.modifiedAfter) a.modifiedAfter = b.modifiedAfter;
  if (b.modifiedBefore) a.modifiedBefore = b.modifiedBefore;
  if (b.categories) a.categories = b.categories;
  if (b.extensions) a.extensions = b.extensions;
  if (b.excludeVideoProxies) a.excludeVideoProxies = b.excludeVideoProxies;
  return a;
}

TEST(ScanResult, DerivedValues) {
  ScanResult empty;
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.totalBytes(), 0);
  EXPECT_TRUE(empty.categoryCounts().empty());

  // The large sizes do not fit in 32 bits, so a narrow sum would show: 5,000,000,000 + 7 +
  // 3,000,000,000 + 0 gives 8,000,000,007. The empty video still counts as a file and in its
  // category.
  ScanResult result{{{"DCIM/A.ARW", 5'000'000'000, MediaCategory::raw},
                     {"DCIM/A.JPG", 7, MediaCategory::jpg},
                     {"DCIM/B.ARW", 3'000'000'000, MediaCategory::raw},
                     {"PRIVATE/C.MP4", 0, MediaCategory::video}}};
  EXPECT_EQ(result.count(), 4);
  EXPECT_EQ(result.totalBytes(), 8'000'000'007);
  // The whole map is compared, so a category without files must be absent, not present with a
  // zero. The keys are display labels.
  EXPECT_EQ(result.categoryCounts(), (std::map<std::string, std::int64_t>{{"RAW", 2}, {"JPG", 1}, {"视频", 1}}));
  EXPECT_EQ(result.files[1].id(), "DCIM/A.JPG");
}

struct ActiveCase {
  const char* name;
  ScanOptions options;
  bool active;
};

// A set list makes the filter active even when it is empty, because it then refuses files. Asking
// to keep proxies equals the default and does not.
TEST(ScanOptions, IsActive) {
  const ActiveCase cases[] = {
      {"nothing", {}, false},
      {"proxies kept", proxies(false), false},
      {"proxies dropped", proxies(true), true},
      {"after", after(kModified), true},
      {"before", before(kModified), true},
      {"no categories", only(Categories{}), true},
      {"no extensions", only(Extensions{}), true},
      {"one extension", only(Extensions{"mp4"}), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.options.isActive(), c.active) << c.name;
}

struct IncludesCase {
  const char* name;
  ScanOptions options;
  std::string path;
  MediaCategory category;
  Date modified;
  bool included;
};

// Both date bounds include their own moment: a file exactly at the bound passes, and moving the
// bound one nanosecond past the file shuts it out. The category is passed in, not read from the
// path, so the same .MP4 can stand for a video or a proxy.
TEST(ScanOptions, Includes) {
  // Extension entries lose surrounding dots and spaces and are compared without case, so " ..Mp4.
  // " matches clip.MP4. Only the part after the file name's last dot counts: a.tar.gz matches gz,
  // while x.d/README has no extension. An entry that is empty after trimming matches just the
  // names without an extension, so "" lets README through and ". " refuses a.jpg.
  const IncludesCase cases[] = {
      {"no filter", {}, "/card/a.MOV", MediaCategory::video, kModified, true},
      {"no filter, proxy", proxies(false), "/card/a.MP4", MediaCategory::proxy, kModified, true},
      {"proxy dropped", proxies(true), "/card/a.MP4", MediaCategory::proxy, kModified, false},
      {"video kept", proxies(true), "/card/a.MP4", MediaCategory::video, kModified, true},
      {"after: at the bound", after(kModified), "/card/a", MediaCategory::other, kModified, true},
      {"after: a nanosecond later bound", after(kModified + std::chrono::nanoseconds{1}), "/card/a",
       MediaCategory::other, kModified, false},
      {"after: later file", after(kModified), "/card/a", MediaCategory::other, kModified + seconds{1}, true},
      {"before: at the bound", before(kModified), "/card/a", MediaCategory::other, kModified, true},
      {"before: a nanosecond earlier bound", before(kModified - std::chrono::nanoseconds{1}), "/card/a",
       MediaCategory::other, kModified, false},
      {"both bounds at the file", after(kModified) | before(kModified), "/card/a", MediaCategory::other, kModified,
       true},
      {"no categories", only(Categories{}), "/card/a.ARW", MediaCategory::raw, kModified, false},
      {"listed category", only(Categories{MediaCategory::jpg, MediaCategory::raw}), "/card/a.ARW", MediaCategory::raw,
       kModified, true},
      {"other category", only(Categories{MediaCategory::jpg}), "/card/a.ARW", MediaCategory::raw, kModified, false},
      {"no extensions", only(Extensions{}), "/card/a.jpg", MediaCategory::jpg, kModified, false},
      {"no extensions, bare name", only(Extensions{}), "/card/README", MediaCategory::other, kModified, false},
      {"JPG: a.jpg", only(Extensions{"JPG"}), "/card/a.jpg", MediaCategory::jpg, kModified, true},
      {"JPG: b.JpG", only(Extensions{"JPG"}), "/card/b.JpG", MediaCategory::jpg, kModified, true},
      {"JPG: a.jpeg", only(Extensions{"JPG"}), "/card/a.jpeg", MediaCategory::jpg, kModified, false},
      {"JPG: a file named jpg", only(Extensions{"JPG"}), "/card/jpg", MediaCategory::other, kModified, false},
      {"entry with dots and spaces", only(Extensions{" ..Mp4. "}), "/card/clip.MP4", MediaCategory::video, kModified,
       true},
      {"second entry", only(Extensions{"mov", ".mp4"}), "/card/clip.mp4", MediaCategory::video, kModified, true},
      {"lower case beyond ASCII", only(Extensions{"ävi"}), "/card/clip.ÄVI", MediaCategory::video, kModified, true},
      {"last extension only", only(Extensions{"gz"}), "/card/a.tar.gz", MediaCategory::other, kModified, true},
      {"dotted folder, bare name", only(Extensions{"d"}), "/card/x.d/README", MediaCategory::other, kModified, false},
      {"empty entry, bare name", only(Extensions{""}), "/card/README", MediaCategory::other, kModified, true},
      {"empty entry, extension", only(Extensions{". "}), "/card/a.jpg", MediaCategory::jpg, kModified, false},
      // The proxy test comes first: a listed category and extension do not bring a proxy back.
      {"proxy dropped before the lists",
       only(Categories{MediaCategory::proxy}) | only(Extensions{"mp4"}) | proxies(true), "/card/a.mp4",
       MediaCategory::proxy, kModified, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.options.includes(c.path, c.category, c.modified), c.included) << c.name;
}

}  // namespace
