// The three scan metrics of the ingest page (total size, file count, verification), counted
// over every scanned file, never only the visible ones. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <array>
#include <cstdint>

#include "Model/SavedSettings.h"

namespace Quillmere {

struct MetricTile {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString caption MEMBER caption)

 public:
  QString title;
  QString value;
  QString caption;

  friend bool operator==(const MetricTile&, const MetricTile&) = default;
};

// "SHA256", "MD5", "XXH64", "BLAKE3" for the stored verification; "快速" in quick mode.
QString verificationValue(const SavedSettings& settings);

std::array<MetricTile, 3> ingestMetrics(bool scanCompleted, std::int64_t totalBytes, std::size_t fileCount,
                                        const SavedSettings& settings);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::MetricTile)
