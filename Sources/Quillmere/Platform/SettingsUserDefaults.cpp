/*
 * Keeps booleans and strings in a QSettings INI store. A missing key is answered with no value,
 * which lets callers tell it from a stored false or empty string. Both constructors fill the same
 * settings_, and the other methods work on it without knowing which file is behind it.
 */
#include "Platform/SettingsUserDefaults.h"

#include "Model/PathText.h"

namespace Quillmere {

SettingsUserDefaults::SettingsUserDefaults()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("keddrin"),
                                            QStringLiteral("pellamore"))) {}

SettingsUserDefaults::SettingsUserDefaults(const std::filesystem::path& file)
    : settings_(std::make_unique<QSettings>(qtPath(file), QSettings::IniFormat)) {}

std::optional<bool> SettingsUserDefaults::boolValue(const std::string& key) const {
  QString name = QString::fromStdString(key);
  if (!settings_->contains(name)) return std::nullopt;
  // Values read back from an INI file are text: empty, "0" and "false" count as false, other text
  // as true.
  return settings_->value(name).toBool();
}

std::optional<std::string> SettingsUserDefaults::stringValue(const std::string& key) const {
  QString name = QString::fromStdString(key);
  if (!settings_->contains(name)) return std::nullopt;
  QVariant value = settings_->value(name);
  if (!value.canConvert<QString>()) return std::nullopt;
  return value.toString().toStdString();
}

void SettingsUserDefaults::setBool(const std::string& key, bool value) {
  settings_->setValue(QString::fromStdString(key), value);
  // Writes the file now instead of at a later turn of the event loop, so the value survives a
  // crash soon after.
  settings_->sync();
}

void SettingsUserDefaults::setString(const std::string& key, const std::string& value) {
  settings_->setValue(QString::fromStdString(key), QString::fromStdString(value));
  settings_->sync();
}

}  // namespace Quillmere
