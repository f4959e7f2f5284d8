/*
 * Builds the engine's copy configuration for one job from saved settings. The member function at
 * the end picks the settings and the device value, then hands them to jobConfiguration, which
 * fills the scan filter, the template values and the copy rules through the helpers above it. The
 * folder arrives already rendered, and folderTemplate gives callers the template to render it
 * from. Apart from that member function, the code works only on its arguments.
 */
#include "Model/JobConfiguration.h"

#include <QRegularExpression>
#include <QString>

#include "Model/DestinationFolder.h"
#include "Model/StorrowModel.h"

namespace Quillmere {

std::optional<std::vector<std::string>> extensionsFromFilterText(const std::string& text) {
  // Unicode white space counts as a separator too (an ideographic space typed by a Chinese
  // input method separates like any other).
  static const QRegularExpression separators(QStringLiteral("[,;\\s]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  std::vector<std::string> out;
  for (const auto& piece : QString::fromStdString(text).toLower().split(separators, Qt::SkipEmptyParts)) {
    // Only outer dots are cut: ".tar.gz" becomes "tar.gz", while a piece of dots alone, such as
    // "..", ends with begin equal to end and is dropped.
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && piece[begin] == u'.') ++begin;
    while (end > begin && piece[end - 1] == u'.') --end;
    if (begin < end) out.push_back(piece.mid(begin, end - begin).toStdString());
  }
  // Text with no usable extension gives no list at all, unlike the category filter, where a list
  // of only unknown names stays present but empty.
  if (out.empty()) return std::nullopt;
  return out;
}

StorrowCore::ScanOptions scanFilter(const SavedSettings& settings) {
  StorrowCore::ScanOptions filter;
  filter.modifiedAfter = settings.modifiedAfter;
  filter.modifiedBefore = settings.modifiedBefore;
  if (!settings.categoryFilter.empty()) {
    // Unknown names are dropped; a list of only unknown names stays present and empty.
    filter.categories.emplace();
    for (const auto& name : settings.categoryFilter)
      if (auto category = StorrowCore::mediaCategoryFromRaw(name)) filter.categories->push_back(*category);
  }
  filter.extensions = extensionsFromFilterText(settings.extensionFilter);
  if (settings.excludeVideoProxies) filter.excludeVideoProxies = true;
  return filter;
}

std::map<std::string, std::string> templateValues(const SavedSettings& settings, const std::string& deviceValue) {
  auto clean = [](const std::string& value) { return cleanTemplateValue(QString::fromStdString(value)).toStdString(); };
  return {{"device", clean(deviceValue)},
          {"project", clean(settings.project)},
          {"camera", clean(settings.cameraLabel)},
          {"card", clean(settings.cardLabel)}};
}

std::string folderTemplate(const SavedSettings& settings) {
  return settings.dated ? settings.directoryTemplate : undatedTemplate(settings.directoryTemplate);
}

StorrowCore::CopyConfiguration jobConfiguration(const SavedSettings& settings, const std::filesystem::path& sourceURL,
                                                const std::string& folder, const std::string& deviceValue) {
  using StorrowCore::VerificationMode;
  // The workflow mode outranks the saved verification. Quick mode verifies quickly whatever was
  // saved, and the other modes raise a saved quick to sha256, so saved quick with dual mode gives
  // sha256.
  StorrowCore::CopyConfiguration c;
  c.source = sourceURL;
  for (const auto& target : settings.targets) c.destinations.emplace_back(target.path);
  c.relativeFolder = folder;
  c.mediaOnly = settings.mediaOnly;
  // A whole-folder copy always keeps the structure and never sorts into categories.
  c.keepParents = settings.mediaOnly ? settings.keepParents : true;
  c.categorize = settings.mediaOnly ? settings.classify : false;
  if (settings.mode == WorkflowMode::quick)
    c.verify = VerificationMode::quick;
  else
    c.verify = settings.verification == VerificationMode::quick ? VerificationMode::sha256 : settings.verification;
  c.conflictPolicy = settings.conflictPolicy;
  c.filter = scanFilter(settings);
  if (!settings.filenameTemplate.empty()) c.filenameTemplate = settings.filenameTemplate;
  // The values are kept beside the folder rendered from them, cleaned by the same function, so
  // both agree if the caller passes the same device value.
  c.templateValues = templateValues(settings, deviceValue);
  if (settings.mode == WorkflowMode::dual) c.backupFromPrimary = true;
  c.compactTimelapseFolders = true;
  return c;
}

StorrowCore::CopyConfiguration StorrowModel::makeConfiguration(const std::filesystem::path& sourceURL,
                                                               const std::string& folder,
                                                               const std::optional<SavedSettings>& snapshot,
                                                               const std::optional<std::string>& deviceName) const {
  // A given name wins even when it is empty; the source folder is examined only when no name is
  // given.
  std::string device = deviceName ? *deviceName : recognizedFolderDevice(sourceURL.string());
  // A snapshot replaces the live settings as a whole, so later edits to settings_ do not reach a
  // job built from one.
  return jobConfiguration(snapshot ? *snapshot : settings_, sourceURL, folder, device);
}

}  // namespace Quillmere
