// The workflow page's own editing state: the text of the preset-name field. A new one, empty,
// is made each time the page is entered, so an unsaved name is gone when the user comes back.
// Main thread only.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace Quillmere {

class WorkflowEditorState : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString presetName READ presetName WRITE setPresetName NOTIFY presetNameChanged)
  // "保存当前设置" is enabled: the name holds more than white space and line breaks.
  Q_PROPERTY(bool canSavePreset READ canSavePreset NOTIFY presetNameChanged)

 public:
  using SavePreset = std::function<void(const QString& typedName)>;

  explicit WorkflowEditorState(SavePreset save, QObject* parent = nullptr);

  QString presetName() const { return presetName_; }
  void setPresetName(const QString& value);
  bool canSavePreset() const;

  // Saves the current settings under the name as typed, then empties the field. Nothing for a
  // blank name.
  Q_INVOKABLE void savePreset();

 signals:
  void presetNameChanged();

 private:
  SavePreset save_;
  QString presetName_;
};

}  // namespace Quillmere
