// The ingest page's header: source name or slogan, the path or the second slogan, the device
// line with its tooltip, and the spinner or the rescan button on the right. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <map>
#include <optional>
#include <string>

#include "QuillmereDevices/DeviceRecognition.h"

namespace Quillmere {

struct IngestHeaderView {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(bool showDeviceLine MEMBER showDeviceLine)
  Q_PROPERTY(QString deviceText MEMBER deviceText)
  Q_PROPERTY(QString deviceTooltip MEMBER deviceTooltip)
  Q_PROPERTY(bool showSpinner MEMBER showSpinner)
  Q_PROPERTY(bool showRescan MEMBER showRescan)
  Q_PROPERTY(bool rescanEnabled MEMBER rescanEnabled)

 public:
  QString title;
  QString subtitle;
  bool showDeviceLine = false;
  QString deviceText;
  QString deviceTooltip;
  bool showSpinner = false;
  bool showRescan = false;
  bool rescanEnabled = false;

  friend bool operator==(const IngestHeaderView&, const IngestHeaderView&) = default;
};

struct IngestHeaderInput {
  std::optional<std::string> sourcePath;  // the selected source while it is listed
  QString recognizingSource;              // empty: none
  const std::map<std::string, DeviceRecognition>* deviceRecognitions = nullptr;
  bool scanning = false;
  bool busy = false;
};

IngestHeaderView ingestHeader(const IngestHeaderInput& input);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::IngestHeaderView)
