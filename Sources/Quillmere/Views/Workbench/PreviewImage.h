// The preview window's picture: draws the preview loader's current image, scaled to fit the
// item with its proportions kept and centred. Reads no file; main thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickPaintedItem>

#include "Views/Workbench/PreviewLoader.h"

namespace Quillmere {

class PreviewImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Quillmere::PreviewLoader* loader READ loader WRITE setLoader NOTIFY loaderChanged)
  // The rectangle the picture takes inside the item (empty while there is none).
  Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY pictureRectChanged)

 public:
  explicit PreviewImage(QQuickItem* parent = nullptr);

  PreviewLoader* loader() const { return loader_; }
  void setLoader(PreviewLoader* loader);
  QRectF pictureRect() const;

  void paint(QPainter* painter) override;

 signals:
  void loaderChanged();
  void pictureRectChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void imageChanged();

  QPointer<PreviewLoader> loader_;
};

}  // namespace Quillmere
