// The media summary of the selected preview row.
#include "Model/StorrowModel.h"

#include <QMetaObject>

#include "Model/MediaSummary.h"
#include "Model/ModelTexts.h"

namespace Quillmere {

void StorrowModel::inspectFile() {
  auto file = selectedPreview();
  if (!file) {
    setMetadata(QString::fromUtf8(ModelTexts::chooseFileForInfo));
    return;
  }
  setMetadata(QString::fromUtf8(ModelTexts::readingMediaInfo));
  QString inspected = selectedFile_;
  // Earlier inspections are not cancelled; each publishes only while its file is still the
  // selected one, so the order in which they finish does not matter.
  pool_.start([this, file = *file, inspected, inspector = services_.media] {
    std::string text = readsAsMediaAsset(file) ? mediaSummary(file, inspector->readMedia(file.url))
                                               : imageSummary(file, inspector->readImage(file.url));
    QMetaObject::invokeMethod(
        this,
        [this, inspected, text = QString::fromStdString(text)] {
          if (!selectedFile_.isEmpty() && selectedFile_ == inspected) setMetadata(text);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace Quillmere
