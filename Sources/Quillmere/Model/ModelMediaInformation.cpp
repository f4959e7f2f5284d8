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
  pool_.start([this, file = *file, inspected, probe = services_.media] {
    // Without a reader the summary is what the row itself knows.
    std::string text = readsAsMediaAsset(file) ? mediaSummary(file, probe ? probe->readMedia(file.url) : MediaFacts{})
                                               : imageSummary(file, probe ? probe->readImage(file.url) : ImageFacts{});
    QMetaObject::invokeMethod(
        this,
        [this, inspected, text = QString::fromStdString(text)] {
          if (!selectedFile_.isEmpty() && selectedFile_ == inspected) setMetadata(text);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace Quillmere
