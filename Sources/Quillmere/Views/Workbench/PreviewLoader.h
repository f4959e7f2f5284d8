// The preview window's content, one file at a time: a picture read off the main thread with
// QImageReader (Exif orientation honoured, scaled to fit), a RAW file through the preview it
// embeds, and for anything else no picture (the window then shows the file's media information
// and offers to open it with the default application). Each new file replaces the previous
// one; a late answer for an older file is dropped. Main thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

#include "Views/Workbench/DetachedReplies.h"

namespace Quillmere {

class PreviewLoader : public QObject {
  Q_OBJECT
  Q_PROPERTY(State state READ state NOTIFY changed)
  Q_PROPERTY(QString path READ path NOTIFY changed)
  Q_PROPERTY(QSize imageSize READ imageSize NOTIFY changed)

 public:
  enum class State { Empty, Loading, Picture, NoPicture, Failed };
  Q_ENUM(State)

  explicit PreviewLoader(QObject* parent = nullptr);

  State state() const { return state_; }
  QString path() const { return path_; }
  const QImage& image() const { return image_; }
  QSize imageSize() const { return image_.size(); }
  // The box the picture is scaled down to fit (never up); 2048 × 2048 unless set.
  void setMaximumSize(QSize size) { maximumSize_ = size; }
  // How a file is opened with the desktop's default application for its type.
  void setOpener(std::function<void(const QUrl&)> opener) { opener_ = std::move(opener); }

  // Shows `path`, whose scanned category (stored text) tells how to read it.
  Q_INVOKABLE void show(const QString& path, const QString& category);
  Q_INVOKABLE void clear();
  // Opens the file shown with the default application; nothing while none is shown.
  Q_INVOKABLE void openWithDefaultApplication();
  // Reads that have not posted their answer yet (older files' included).
  std::size_t readsRunning() const { return replies_.running(); }

 signals:
  void changed();

 private:
  struct Result {
    State state = State::Failed;
    QImage image;
  };
  static Result read(const QString& path, const QString& category, QSize maximumSize);
  void finish(std::uint64_t generation, Result result);

  State state_ = State::Empty;
  QString path_;
  QImage image_;
  QSize maximumSize_{2048, 2048};
  std::function<void(const QUrl&)> opener_;
  std::uint64_t generation_ = 0;
  DetachedReplies<PreviewLoader> replies_{this};
};

// The picture turned upright for an Exif orientation (1 to 8; anything else leaves it as it is).
QImage orientedImage(const QImage& image, int orientation);

}  // namespace Quillmere
