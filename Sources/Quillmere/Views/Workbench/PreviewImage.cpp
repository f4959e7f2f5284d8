/*
 * Paints the loader's image and follows its changed signal; pictureRect is the one source of the
 * geometry, for painting and for QML alike.
 */
#include "Views/Workbench/PreviewImage.h"

#include <QPainter>

namespace Quillmere {

PreviewImage::PreviewImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PreviewImage::setLoader(PreviewLoader* loader) {
  if (loader == loader_) return;
  // Without this, the previous loader would go on triggering repaints here.
  if (loader_) disconnect(loader_, nullptr, this, nullptr);
  loader_ = loader;
  if (loader_) connect(loader_, &PreviewLoader::changed, this, &PreviewImage::imageChanged);
  emit loaderChanged();
  // The new loader may already hold a picture and send no signal for it, so the refresh is run
  // directly.
  imageChanged();
}

QRectF PreviewImage::pictureRect() const {
  if (!loader_ || loader_->image().isNull() || width() <= 0 || height() <= 0) return {};
  // A 2000×1000 image in a 400×400 item becomes 400×200, placed at (0, 100). Small images are
  // scaled up too.
  QSizeF size = QSizeF(loader_->image().size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
  return {(width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()};
}

void PreviewImage::paint(QPainter* painter) {
  QRectF target = pictureRect();
  if (target.isEmpty()) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(target, loader_->image());
}

void PreviewImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  emit pictureRectChanged();
}

void PreviewImage::imageChanged() {
  emit pictureRectChanged();
  update();
}

}  // namespace Quillmere
