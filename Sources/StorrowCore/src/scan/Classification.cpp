/*
 * Sorts files into media categories by the text of their paths alone, without reading the disk.
 * Folder rules work on the list folders() makes, name rules on the last component; folderMarks()
 * settles the former once per folder and categoryIn() joins them with each file name. Table
 * lookups are exact, so text is folded to the table's case first: lower case for extensions and
 * proxy names, upper case for the Latin time-lapse words.
 */
#include "scan/Classification.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "StorrowCore/StorrowEngine.h"
#include "naming/CaseMapping.h"
#include "naming/PathExtension.h"
#include "naming/SourcePath.h"

namespace StorrowCore::engine {
namespace {

using namespace std::string_view_literals;

// Entries are lower case and without the dot, in the form extensionOf() returns; an entry written
// "ARW" or ".arw" would never match.
constexpr std::array kRawExtensions{"arw"sv, "cr2"sv, "cr3"sv, "nef"sv, "nrw"sv, "rw2"sv, "dng"sv,
                                    "raf"sv, "srw"sv, "orf"sv, "pef"sv, "3fr"sv, "iiq"sv};
constexpr std::array kJpgExtensions{"jpg"sv, "jpeg"sv};
constexpr std::array kImageExtensions{"png"sv, "tif"sv, "tiff"sv, "heic"sv, "hif"sv, "heif"sv, "webp"sv, "avif"sv};
constexpr std::array kVideoExtensions{"mp4"sv, "mov"sv,  "mxf"sv,  "mts"sv, "m2ts"sv, "avi"sv, "crm"sv,
                                      "r3d"sv, "braw"sv, "insv"sv, "arx"sv, "ari"sv,  "mkv"sv, "nev"sv};
// Action cameras write these low-resolution copies beside every clip.
constexpr std::array kAlwaysProxyExtensions{"lrv"sv, "lrf"sv};
constexpr std::array kAudioExtensions{"wav"sv, "mp3"sv, "aac"sv, "flac"sv, "m4a"sv, "aif"sv, "aiff"sv, "ogg"sv};
constexpr std::array kSidecarExtensions{"xmp"sv, "xml"sv, "srt"sv, "thm"sv, "cpi"sv,
                                        "mpl"sv, "bim"sv, "pp3"sv, "dop"sv, "rmd"sv};

constexpr std::array kProxyFolders{"proxy"sv, "proxies"sv, "sub"sv, "subclip"sv, "lowres"sv, "视频代理"sv};
// Compared with the end of the lower-cased stem, so the underscore is part of the match: "a_px"
// has the marker, "apx" does not.
constexpr std::array kProxyStemSuffixes{"_proxy"sv, "_px"sv, "_s03"sv};
constexpr std::array kTimelapseWordsChinese{"延时摄影"sv, "延時攝影"sv, "缩时摄影"sv, "縮時攝影"sv};
// Upper case without separators, as both matchers fold a name before comparing; a word with a
// space or hyphen in it would never be found.
constexpr std::array kTimelapseWordsLatin{"HYPERLAPSE"sv, "TIMELAPSE"sv, "INTVL"sv};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view value) {
  return std::find(table.begin(), table.end(), value) != table.end();
}

// The components of a path without its last one; the root "/" is left out, since it never
// matches any folder rule.
std::vector<std::string_view> folders(std::string_view path) {
  // The views point into `path`, which must outlive the list. Empty components are skipped:
  // "/DCIM//100/a.jpg" gives "DCIM" and "100".
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) break;
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The position of the dot that starts the extension of `name`, or npos. A name whose only dot
// is its first character (".hidden") has no extension.
std::string_view stem(std::string_view name) { return deletingPathExtension(name); }

std::string extensionOf(std::string_view path) { return lowercased(pathExtension(path)); }

std::optional<MediaCategory> stillFormatOf(const std::string& extension) {
  if (listed(kRawExtensions, extension)) return MediaCategory::raw;
  if (listed(kJpgExtensions, extension)) return MediaCategory::jpg;
  if (listed(kImageExtensions, extension)) return MediaCategory::image;
  return std::nullopt;
}

// Proxy folders and stems, time-lapse markers and the Sony thumbnail folders, by folder list
// and by file name, so that a walk can settle the folders once for all the files in them.
bool proxyFolderAmong(const std::vector<std::string_view>& parts) {
  // The whole folder name must match: "Proxy" counts, "proxy_old" does not.
  return std::any_of(parts.begin(), parts.end(),
                     [](std::string_view folder) { return listed(kProxyFolders, lowercased(folder)); });
}

bool proxyStem(std::string_view name) {
  std::string lowerStem = lowercased(stem(name));
  return std::any_of(kProxyStemSuffixes.begin(), kProxyStemSuffixes.end(),
                     [&](std::string_view suffix) { return lowerStem.ends_with(suffix); });
}

bool timelapseFolderAmong(const std::vector<std::string_view>& parts) {
  return std::any_of(parts.begin(), parts.end(), [](std::string_view folder) { return marked(std::string(folder)); });
}

bool timelapseStem(std::string_view name) { return marked(std::string(stem(name))); }

bool sonyThumbnailFolders(const std::vector<std::string_view>& parts) {
  // Written as i + 2 < size because size - 2 would wrap round for a list of fewer than two
  // folders. The three names must follow each other directly, but may start at any depth.
  for (std::size_t i = 0; i + 2 < parts.size(); ++i) {
    if (uppercased(parts[i]) == "PRIVATE" && uppercased(parts[i + 1]) == "M4ROOT" &&
        uppercased(parts[i + 2]) == "THMBNL")
      return true;
  }
  return false;
}

bool jpgExtension(const std::string& extension) { return listed(kJpgExtensions, extension); }

// The position of the nearest PANORAMA folder in `parts`, or npos.
std::size_t nearestPanorama(const std::vector<std::string_view>& parts) {
  // Tests before it decrements, so i runs from the last folder down to 0 and an empty list is
  // never indexed. Going backwards makes the deepest of several matches win.
  for (std::size_t i = parts.size(); i-- > 0;) {
    if (uppercased(parts[i]) == "PANORAMA") return i;
  }
  return std::string_view::npos;
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isAsciiWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Drops separators and upper-cases the rest, then wants a word alone or directly followed by a
// digit. "Time-lapse 01" becomes "TIMELAPSE01" and is marked; "timelapsed" has a letter after the
// word and "my timelapse" does not start with it, so neither is.
bool markedAscii(const std::string& name) {
  std::string normalised;
  for (char c : name) {
    if (c == '_' || c == '-' || isAsciiWhitespace(c)) continue;
    normalised += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  for (std::string_view word : kTimelapseWordsLatin) {
    if (normalised == word) return true;
    if (normalised.starts_with(word) && normalised.size() > word.size()) {
      char next = normalised[word.size()];
      if (next >= '0' && next <= '9') return true;
    }
  }
  return false;
}

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

bool markedUnicode(const std::string& name) {
  icu::UnicodeString upper = unicode(name);
  // The root locale keeps the result the same on every machine: under Turkish rules "i" would
  // become a dotted capital and "timelapse" would no longer match.
  upper.toUpper(icu::Locale::getRoot());
  icu::UnicodeString normalised;
  for (std::int32_t at = 0; at < upper.length();) {
    UChar32 c = upper.char32At(at);
    // Steps by one or two UTF-16 units, so a character outside the basic plane is taken whole
    // instead of as two halves.
    at += U16_LENGTH(c);
    if (c == '_' || c == '-' || u_isUWhiteSpace(c)) continue;
    normalised.append(c);
  }
  // Unlike the Latin words, these count anywhere in the name, with no rule about what comes before
  // or after.
  for (std::string_view word : kTimelapseWordsChinese) {
    if (normalised.indexOf(unicode(word)) >= 0) return true;
  }
  for (std::string_view word : kTimelapseWordsLatin) {
    icu::UnicodeString latin = unicode(word);
    if (normalised == latin) return true;
    if (normalised.startsWith(latin) && normalised.length() > latin.length()) {
      // Any character with a numeric value counts, not only 0-9: full-width and other
      // scripts' digits, circled numbers, fractions.
      UChar32 next = normalised.char32At(latin.length());
      if (u_getIntPropertyValue(next, UCHAR_NUMERIC_TYPE) != U_NT_NONE) return true;
    }
  }
  return false;
}

// Only folders are looked at: a file named "A001.RDC" does not count by its own name, while a file
// at any depth below a folder of that name does.
bool redClip(std::string_view path) {
  for (std::string_view folder : folders(path)) {
    if (lowercased(folder).ends_with(".rdc")) return true;
  }
  return false;
}

}  // namespace

std::string lowercasedExtension(const std::filesystem::path& file) { return extensionOf(file.native()); }

std::optional<MediaCategory> stillFormat(const std::filesystem::path& file) {
  return stillFormatOf(extensionOf(file.native()));
}

bool hasProxyMarker(const std::filesystem::path& file) {
  return proxyFolderAmong(folders(file.native())) || proxyStem(lastComponent(file.native()));
}

bool hasTimelapseMarker(const std::filesystem::path& file) {
  return timelapseFolderAmong(folders(file.native())) || timelapseStem(lastComponent(file.native()));
}

// The ASCII way spares the ICU conversions and gives the same answer: an ASCII name cannot contain
// the Chinese words, and its only numeric characters are 0-9.
bool marked(const std::string& name) { return isAscii(name) ? markedAscii(name) : markedUnicode(name); }

bool isSonyVideoThumbnail(const std::filesystem::path& file) {
  return jpgExtension(extensionOf(file.native())) && sonyThumbnailFolders(folders(file.native()));
}

std::optional<std::string> panoramaRelativePath(const std::filesystem::path& file) {
  const std::string& path = file.native();
  std::vector<std::string_view> parts = folders(path);
  const std::size_t panorama = nearestPanorama(parts);
  if (panorama == std::string_view::npos) return std::nullopt;
  // Everything after this folder: its sub-folders and the file name, as written in the path.
  std::string result(rawValue(MediaCategory::panorama));
  // For "/card/PANORAMA/P01/a.jpg" the result is the category's raw value followed by
  // "/P01/a.jpg". With one PANORAMA folder inside another, only what lies below the inner one is
  // kept.
  for (std::size_t j = panorama + 1; j < parts.size(); ++j) {
    result += '/';
    result += parts[j];
  }
  result += '/';
  result += lastComponent(path);
  return result;
}

// `path` is a file's path: its last component is dropped, so a bare folder path needs a trailing
// slash, or that folder's own name is not judged. The marks then hold for every file directly in
// the same folder.
FolderMarks folderMarks(std::string_view path) {
  const std::vector<std::string_view> parts = folders(path);
  return FolderMarks{nearestPanorama(parts) != std::string_view::npos, proxyFolderAmong(parts),
                     timelapseFolderAmong(parts), sonyThumbnailFolders(parts)};
}

// The order decides where rules overlap. Panorama wins over every extension. Proxy markers move
// only videos, so "sub/a.jpg" stays jpg, and time-lapse markers move only stills, so an mp4 in a
// "timelapse" folder stays video. `name` is the file name alone, since its folders are judged
// through `marks`.
MediaCategory categoryIn(const FolderMarks& marks, std::string_view name) {
  if (marks.panorama) return MediaCategory::panorama;
  const std::string extension = extensionOf(name);
  if (listed(kAlwaysProxyExtensions, extension)) return MediaCategory::proxy;
  const bool video = isVideoExtension(extension);
  if (video && (marks.proxy || proxyStem(name))) return MediaCategory::proxy;
  if (auto format = stillFormatOf(extension))
    return marks.timelapse || timelapseStem(name) ? MediaCategory::timelapse : *format;
  if (video) return MediaCategory::video;
  if (listed(kAudioExtensions, extension)) return MediaCategory::audio;
  if (listed(kSidecarExtensions, extension)) return MediaCategory::sidecar;
  return MediaCategory::other;
}

// Holds for a file of any type, unlike the proxy rule in categoryIn(), which also asks for a video
// extension.
bool hasProxyMarkerIn(const FolderMarks& marks, std::string_view name) { return marks.proxy || proxyStem(name); }

bool isSonyVideoThumbnailIn(const FolderMarks& marks, std::string_view name) {
  return marks.sonyThumbnails && jpgExtension(extensionOf(name));
}

// Expects an extension already in lower case, as lowercasedExtension() gives it; "MP4" would be
// answered with false.
bool isVideoExtension(const std::string& lowercasedExtension) { return listed(kVideoExtensions, lowercasedExtension); }

bool isInRedClipFolder(const std::filesystem::path& file) { return redClip(file.native()); }

}  // namespace StorrowCore::engine

namespace StorrowCore {

// Works the folder marks out again for each call; a walk over many files in one folder can call
// folderMarks() once and categoryIn() per name for the same result.
MediaCategory StorrowEngine::category(const std::filesystem::path& file) {
  return engine::categoryIn(engine::folderMarks(file.native()), engine::lastComponent(file.native()));
}

}  // namespace StorrowCore
