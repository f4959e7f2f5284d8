/*
 * Turns a path and its category into a state and an image. show settles files without a picture at
 * once and sends the others to read on a detached thread; finish takes the result back on the
 * owner's thread. The generation counter ties each answer to the request that started it, and
 * changed is emitted after the members are updated.
 */
#include "Views/Workbench/PreviewLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include "QuillmereDevices/EmbeddedPreview.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {
namespace {

bool isCategory(const QString& category, StorrowCore::MediaCategory wanted) {
  auto raw = StorrowCore::rawValue(wanted);
  return category == QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

bool isPictureCategory(const QString& category) {
  using StorrowCore::MediaCategory;
  for (auto wanted : {MediaCategory::panorama, MediaCategory::timelapse, MediaCategory::raw, MediaCategory::jpg,
                      MediaCategory::image})
    if (isCategory(category, wanted)) return true;
  return false;
}

QImage fitted(QImage image, QSize box) {
  // Only shrinks: with a 2048×2048 box, 4096×3072 becomes 2048×1536, while 800×600 is returned
  // untouched.
  if (image.isNull() || (image.width() <= box.width() && image.height() <= box.height())) return image;
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Decodes a picture from an open device; with autoTransform the picture's own Exif orientation
// is applied.
QImage decode(QIODevice* device, bool autoTransform) {
  QImageReader reader(device);
  reader.setAutoTransform(autoTransform);
  return reader.read();
}

}  // namespace

// Positive angles turn clockwise. Values 5 and 7 rotate first and mirror afterwards, and the order
// matters: for 5, the pixel at (x, y) ends up at (y, x). Values 5 to 8 swap width and height.
QImage orientedImage(const QImage& image, int orientation) {
  switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.transformed(QTransform().rotate(180));
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
  }
}

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {}

void PreviewLoader::show(const QString& path, const QString& category) {
  // Raised before the category check, so that a file without a picture also invalidates a read
  // still running for the previous one.
  const auto generation = ++generation_;
  path_ = path;
  image_ = QImage();
  if (!isPictureCategory(category)) {
    state_ = State::NoPicture;
    emit changed();
    return;
  }
  state_ = State::Loading;
  emit changed();
  // The work captures copies and calls a static method, never touching this, because the thread
  // can outlive the loader.
  replies_.run([path, category, box = maximumSize_] { return read(path, category, box); },
               [generation](PreviewLoader* owner, Result result) { owner->finish(generation, std::move(result)); });
}

void PreviewLoader::clear() {
  // A read still running now carries an old generation, so its answer cannot refill the cleared
  // window.
  ++generation_;
  state_ = State::Empty;
  path_.clear();
  image_ = QImage();
  emit changed();
}

void PreviewLoader::openWithDefaultApplication() {
  // Loading, NoPicture and Failed all pass this check: the file can be opened even when no picture
  // could be shown.
  if (state_ == State::Empty || path_.isEmpty() || !opener_) return;
  opener_(QUrl::fromLocalFile(path_));
}

PreviewLoader::Result PreviewLoader::read(const QString& path, const QString& category, QSize maximumSize) {
  if (isCategory(category, StorrowCore::MediaCategory::raw)) {
    // A RAW file's own pixels need a raw decoder; the JPEG it embeds is what cameras show too.
    if (auto embedded = readEmbeddedPreview(QFile::encodeName(path).toStdString())) {
      QByteArray bytes(reinterpret_cast<const char*>(embedded->data.data()),
                       static_cast<qsizetype>(embedded->data.size()));
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::ReadOnly);
      // Automatic rotation is off because the orientation is applied separately below; with both,
      // a JPEG carrying its own tag could be turned twice.
      auto image = decode(&buffer, false);
      // Turned before fitting, since a quarter turn swaps the sides that the box limits. If the
      // embedded picture does not decode, control falls through to reading the file itself.
      if (!image.isNull()) return {State::Picture, fitted(orientedImage(image, embedded->orientation), maximumSize)};
    }
  }
  // Decoded straight from the file: a large TIFF is not held in memory twice.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {State::Failed, {}};
  auto image = decode(&file, true);
  if (image.isNull()) return {State::Failed, {}};
  return {State::Picture, fitted(std::move(image), maximumSize)};
}

// If show runs for file A (generation 1) and then B (2), A's answer arrives with 1 and is ignored,
// whichever read ends first.
void PreviewLoader::finish(std::uint64_t generation, Result result) {
  if (generation != generation_) return;  // an older file's answer
  state_ = result.state;
  image_ = std::move(result.image);
  emit changed();
}

}  // namespace Quillmere
