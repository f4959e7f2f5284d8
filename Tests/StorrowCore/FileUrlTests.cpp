/*
 * Checks the conversion between file paths and file URLs from both sides. Tables of fixed pairs
 * pin what fileUrlText writes and what pathFromFileUrl accepts or refuses, and a round trip feeds
 * the first into the second. Paths that could not be read back must make the writer throw, while
 * URLs that cannot be read give an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StorrowCore/FileUrl.h"
#include "StorrowCore/StorrowError.h"

using StorrowCore::fileUrlText;
using StorrowCore::pathFromFileUrl;
using StorrowCore::withoutTrailingSlash;

namespace {

struct TextCase {
  std::string path;
  std::string url;
};

TEST(FileUrl, EncodesEveryByteOutsideThePathSet) {
  // isDirectory is left out here, so a trailing slash is dropped, except for the root. Encoding
  // works on bytes, not characters: each of the two characters in "/媒体" becomes three escapes, and
  // bytes that are not UTF-8 are escaped in the same way.
  const TextCase cases[] = {
      {"/Volumes/A B/x", "file:///Volumes/A%20B/x"},
      {"/媒体", "file:///%E5%AA%92%E4%BD%93"},
      {"/100%", "file:///100%25"},
      {"/a#b?c", "file:///a%23b%3Fc"},
      {"/line\nbreak\t", "file:///line%0Abreak%09"},
      {"/\xFF\xFE", "file:///%FF%FE"},
      {"/keep-._~!$&'()*+,;=:@", "file:///keep-._~!$&'()*+,;=:@"},
      {"/quote\"<>\\^`{|}", "file:///quote%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"/Volumes/CARD/", "file:///Volumes/CARD"},
      {"/", "file:///"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileUrlText(c.path), c.url) << c.path;
}

// "reldest" would be written "file://reldest/", which every reader takes for a host and refuses,
// and with it the whole queue or history file that holds it.
TEST(FileUrl, APathTheReaderCannotReadBackIsNeverWritten) {
  // The explicit length 4 keeps the NUL and the "b" after it; built from the bare literal, the
  // string would end at "/a", a path that can be written.
  const std::string paths[] = {"reldest", "reldest/", "", "./DCIM", "~/Backup", std::string("/a\0b", 4)};
  for (const auto& path : paths) {
    for (bool isDirectory : {false, true}) {
      try {
        auto written = fileUrlText(path, isDirectory);
        // Reached only if nothing was thrown, which would otherwise let the case pass unnoticed.
        ADD_FAILURE() << path << " was written as " << written;
      } catch (const StorrowCore::StorrowError& error) {
        EXPECT_EQ(error.kind(), StorrowCore::StorrowError::Kind::unsafePath) << path;
        EXPECT_EQ(error.payload(), path);
      }
    }
  }
}

TEST(FileUrl, DirectoriesEndInOneSlash) {
  EXPECT_EQ(fileUrlText("/Volumes/Backup Disk", true), "file:///Volumes/Backup%20Disk/");
  EXPECT_EQ(fileUrlText("/Volumes/Backup/", true), "file:///Volumes/Backup/");
  EXPECT_EQ(fileUrlText("/", true), "file:///");
}

TEST(FileUrl, EveryPathSurvivesARoundTrip) {
  const std::string paths[] = {
      "/Volumes/A B/DCIM/100MSDCF",
      "/媒体/婚礼 2024/卡 1",
      "/100% done",
      "/a#b",
      "/what?",
      "/line\nbreak",
      std::string("/latin1-\xE9t\xE9"),  // not UTF-8
      "/\x01\x7F\x80\xFF",
      "/a//b",
      "/",
  };
  for (const auto& path : paths) {
    for (bool isDirectory : {false, true}) {
      // With isDirectory true the URL ends in a slash that the reader has to remove again, because
      // std::filesystem::path holds "/a#b/" and "/a#b" to be different.
      EXPECT_EQ(pathFromFileUrl(fileUrlText(path, isDirectory)), std::filesystem::path(path)) << path;
    }
  }
}

struct ReadCase {
  const char* url;
  // Empty when the URL must be refused.
  std::optional<std::string> path;
};

TEST(FileUrl, Reads) {
  // Escapes are decoded in either letter case, and "%2F" becomes a real separator. An escaped NUL,
  // a cut-off or non-hex escape, a query, a fragment and a host other than localhost are refused.
  const ReadCase cases[] = {
      {"file:///Volumes/CARD/", "/Volumes/CARD"},
      {"file:///Volumes/CARD//", "/Volumes/CARD"},
      {"file://localhost/Volumes/CARD", "/Volumes/CARD"},
      {"FILE:///x", "/x"},
      {"file:///%e5%aa%92%e4%bd%93", "/媒体"},
      {"file:///a%2Fb", "/a/b"},
      {"file:///", "/"},
      {"http://host/x", std::nullopt},
      {"file://server/share", std::nullopt},
      {"file:relative/path", std::nullopt},
      {"file://", std::nullopt},
      {"/plain/path", std::nullopt},
      {"", std::nullopt},
      {"file:///a%2", std::nullopt},
      {"file:///a%", std::nullopt},
      {"file:///a%zz", std::nullopt},
      {"file:///a%00b", std::nullopt},
      {"file:///a?query", std::nullopt},
      {"file:///a#fragment", std::nullopt},
  };
  for (const auto& c : cases) {
    auto path = pathFromFileUrl(c.url);
    if (c.path) {
      EXPECT_EQ(path, std::filesystem::path(*c.path)) << c.url;
    } else {
      EXPECT_EQ(path, std::nullopt) << c.url;
    }
  }
}

TEST(FileUrl, WithoutTrailingSlashKeepsTheRoot) {
  EXPECT_EQ(withoutTrailingSlash("/a/b//"), "/a/b");
  EXPECT_EQ(withoutTrailingSlash("/a/b"), "/a/b");
  EXPECT_EQ(withoutTrailingSlash("///"), "/");
  EXPECT_EQ(withoutTrailingSlash("/"), "/");
}

}  // namespace
