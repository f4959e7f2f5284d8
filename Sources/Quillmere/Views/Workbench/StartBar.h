// The start and queue bar under the destination column: the summary row, the start button's
// title, symbol, enabled state and opacity, "加入队列" and the queue link. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

#include "Model/CardCopyMatch.h"

namespace Quillmere {

struct StartBarInput {
  std::size_t targetCount = 0;
  bool scanCompleted = false;
  std::int64_t totalBytes = 0;
  bool canStart = false;
  bool busy = false;
  QString selectedSource;  // empty: none
  const std::map<std::string, CardCopyMatch>* cardCopyMatches = nullptr;
  bool sourceListed = false;  // the model's `source` is set
  std::size_t queueCount = 0;
};

struct StartBarView {
  Q_GADGET
  Q_PROPERTY(QString targetsText MEMBER targetsText)
  Q_PROPERTY(QString pendingText MEMBER pendingText)
  Q_PROPERTY(QString startTitle MEMBER startTitle)
  Q_PROPERTY(QString startSymbol MEMBER startSymbol)
  Q_PROPERTY(bool startEnabled MEMBER startEnabled)
  Q_PROPERTY(double startOpacity MEMBER startOpacity)
  Q_PROPERTY(bool addToQueueEnabled MEMBER addToQueueEnabled)
  Q_PROPERTY(QString queueLinkText MEMBER queueLinkText)

 public:
  QString targetsText;  // "2 个目标"
  QString pendingText;  // "等待数据源" or the byte total and " 待处理"
  QString startTitle;
  QString startSymbol;
  bool startEnabled = false;
  double startOpacity = 0.4;
  bool addToQueueEnabled = false;
  QString queueLinkText;  // "查看队列 (3)"

  friend bool operator==(const StartBarView&, const StartBarView&) = default;
};

StartBarView startBar(const StartBarInput& input);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::StartBarView)
