#include "StorrowCore/StorrowTemplate.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "EngineTexts.h"
#include "StorrowCore/FileUrl.h"
#include "StorrowCore/StorrowError.h"
#include "naming/CaseMapping.h"
#include "naming/PathExtension.h"
#include "naming/SourcePath.h"
#include "system/SystemError.h"

namespace StorrowCore {
namespace {

using Values = std::map<std::string, std::string>;

constexpr std::array<std::string_view, 6> kFolderPlaceholders{"date", "project", "device", "camera", "card", "source"};
constexpr std::array<std::string_view, 4> kEmptyByDefault{"project", "device", "camera", "card"};
constexpr std::array<std::string_view, 3> kFilenamePlaceholders{"original", "sequence", "ext"};

// A value that could climb out of the job folder or split a component.
bool isUnsafeValue(std::string_view value) {
  return value.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos || value == "." || value == "..";
}

// Substitutes the allowed placeholders. Every allowed value is checked, used or not, so an
// unsafe label fails the job whatever the template. Throws StorrowError.
template <std::size_t N>
std::string render(const std::string& templateText, const Values& substitutions,
                   const std::array<std::string_view, N>& allowed) {
  Values values;
  for (std::string_view name : allowed) {
    auto found = substitutions.find(std::string(name));
    std::string value = found == substitutions.end() ? std::string() : found->second;
    if (isUnsafeValue(value)) throw StorrowError::unsafePath(value);
    values.emplace(name, std::move(value));
  }
  // One pass over the template: substituted text is never scanned again, so a value that looks
  // like a placeholder (a project named "{date}") is not expanded and fails the brace check.
  std::string rendered;
  for (std::size_t at = 0; at < templateText.size();) {
    if (templateText[at] == '{') {
      std::size_t close = templateText.find('}', at + 1);
      if (close != std::string::npos) {
        auto value = values.find(templateText.substr(at + 1, close - at - 1));
        if (value != values.end()) {
          rendered += value->second;
          at = close + 1;
          continue;
        }
      }
    }
    rendered.push_back(templateText[at++]);
  }
  if (rendered.find_first_of("{}") != std::string::npos)
    throw StorrowError::invalidConfiguration(std::string(engine::texts::unsupportedPlaceholder) + templateText);
  return rendered;
}

// Refuses a rendered path that is empty, absolute, holds "\" or NUL, or has an empty, "." or
// ".." component (a//b and a/ included); with allowFolders false, any "/". Throws unsafePath.
void validate(const std::string& text, bool allowFolders) {
  bool unsafe = text.empty() || text.front() == '/' || text.find('\\') != std::string::npos ||
                text.find('\0') != std::string::npos || (!allowFolders && text.find('/') != std::string::npos);
  for (std::size_t start = 0; !unsafe && start <= text.size();) {
    std::size_t end = std::min(text.find('/', start), text.size());
    std::string_view component(text.data() + start, end - start);
    unsafe = component.empty() || component == "." || component == "..";
    start = end + 1;
  }
  if (unsafe) throw StorrowError::unsafePath(text);
}

// The name of a source folder or file; the root keeps its "/", which the render then refuses.
std::string nameOf(const std::filesystem::path& path) {
  std::string text = withoutTrailingSlash(path).string();
  if (text == "/") return text;
  return std::string(engine::lastComponent(text));
}

// "yyyy.MM.dd" in the local time zone, ASCII digits whatever the user's locale.
std::string folderDate(Date date) {
  time_t seconds = static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
  struct tm local {};
  // Cannot fail for the years a time point holds (1677 to 2262); checked all the same.
  if (localtime_r(&seconds, &local) == nullptr) throw engine::ioError("localtime", errno);
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

// Non-overlapping occurrences from left to right, as one plain text replacement does.
void removeAll(std::string& text, std::string_view piece) {
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
    text.erase(at, piece.size());
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || engine::lowercased(a) == engine::lowercased(b);
}

}  // namespace

std::string StorrowTemplate::folder(const std::string& templateText, std::map<std::string, std::string> values,
                                    const std::filesystem::path& source, Date date) {
  // The source's own name always wins: a caller's "source" value must not rename the job.
  values["source"] = nameOf(source);
  // An explicit "date", even an empty one, is the caller's choice.
  if (!values.contains("date")) values["date"] = folderDate(date);
  for (std::string_view name : kEmptyByDefault) values.try_emplace(std::string(name));

  std::string stripped = templateText;
  if (values["camera"].empty()) removeAll(stripped, engine::texts::cameraLabel);
  if (values["card"].empty()) removeAll(stripped, engine::texts::cardLabel);

  std::string rendered = render(stripped, values, kFolderPlaceholders);
  if (templateText.starts_with('/') || rendered.find('\\') != std::string::npos)
    throw StorrowError::unsafePath(rendered);

  // Empty placeholders leave no empty folder levels and no leading or trailing "/".
  std::string result;
  for (std::size_t start = 0; start <= rendered.size();) {
    std::size_t end = std::min(rendered.find('/', start), rendered.size());
    if (end > start) {
      if (!result.empty()) result.push_back('/');
      result.append(rendered, start, end - start);
    }
    start = end + 1;
  }
  validate(result, true);
  return result;
}

std::string StorrowTemplate::filename(const std::string& templateText, const std::filesystem::path& original,
                                      std::int64_t sequence) {
  const std::string name = nameOf(original);
  const std::string_view extension = engine::pathExtension(name);
  char number[32];
  std::snprintf(number, sizeof number, "%04lld", static_cast<long long>(sequence));
  const Values values{{"original", std::string(engine::deletingPathExtension(name))},
                      {"sequence", number},
                      {"ext", std::string(extension)}};

  std::string rendered = render(templateText, values, kFilenamePlaceholders);
  // The copy keeps its type: a template that drops or changes the extension gets the source's
  // back, in the source's own case.
  if (!extension.empty() && !equalIgnoringCase(engine::pathExtension(rendered), extension)) {
    rendered.push_back('.');
    rendered.append(extension);
  }
  validate(rendered, false);
  return rendered;
}

}  // namespace StorrowCore
