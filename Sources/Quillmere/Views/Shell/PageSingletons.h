// The job runner and the pages' presenters as QML singletons. They are made by the window's
// presenters (WindowPresenters) before the engine loads the window; QML reaches them by these
// names. Main thread.
#pragma once

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "Model/PreviewListModel.h"
#include "Model/SourceListModel.h"
#include "Runner/JobRunner.h"
#include "Views/Pages/HistoryPage.h"
#include "Views/Pages/QueuePage.h"
#include "Views/Pages/WorkflowPage.h"
#include "Views/Workbench/PreviewLoader.h"
#include "Views/Workbench/SourceSelectionState.h"
#include "Views/Workbench/WorkbenchPresenter.h"

class QQmlEngine;
class QJSEngine;

namespace Quillmere {

// The job runner: start, pause, stop and the queue control.
struct Jobs {
  Q_GADGET
  QML_FOREIGN(Quillmere::JobRunner)
  QML_NAMED_ELEMENT(Jobs)
  QML_SINGLETON

 public:
  static JobRunner* create(QQmlEngine*, QJSEngine*);
};

// The ingest page, the destination column and the start bar.
struct Workbench {
  Q_GADGET
  QML_FOREIGN(Quillmere::WorkbenchPresenter)
  QML_NAMED_ELEMENT(Workbench)
  QML_SINGLETON

 public:
  static WorkbenchPresenter* create(QQmlEngine*, QJSEngine*);
};

// The destination cards' list model, reached through Workbench.targets.
struct TargetStatusModelType {
  Q_GADGET
  QML_FOREIGN(Quillmere::TargetStatusModel)
  QML_ANONYMOUS
};

// The sources ticked in the sidebar for batch queueing, kept for the window's life.
struct Selection {
  Q_GADGET
  QML_FOREIGN(Quillmere::SourceSelectionState)
  QML_NAMED_ELEMENT(Selection)
  QML_SINGLETON

 public:
  static SourceSelectionState* create(QQmlEngine*, QJSEngine*);
};

// The preview window's picture, read off the main thread.
struct Preview {
  Q_GADGET
  QML_FOREIGN(Quillmere::PreviewLoader)
  QML_NAMED_ELEMENT(Preview)
  QML_SINGLETON

 public:
  static PreviewLoader* create(QQmlEngine*, QJSEngine*);
};

struct QueueView {
  Q_GADGET
  QML_FOREIGN(Quillmere::QueuePage)
  QML_NAMED_ELEMENT(QueueView)
  QML_SINGLETON

 public:
  static QueuePage* create(QQmlEngine*, QJSEngine*);
};

struct HistoryView {
  Q_GADGET
  QML_FOREIGN(Quillmere::HistoryPage)
  QML_NAMED_ELEMENT(HistoryView)
  QML_SINGLETON

 public:
  static HistoryPage* create(QQmlEngine*, QJSEngine*);
};

struct WorkflowView {
  Q_GADGET
  QML_FOREIGN(Quillmere::WorkflowPage)
  QML_NAMED_ELEMENT(WorkflowView)
  QML_SINGLETON

 public:
  static WorkflowPage* create(QQmlEngine*, QJSEngine*);
};

// The model's list models as the types of its properties (made by the model, never by QML).
struct SourceListModelType {
  Q_GADGET
  QML_FOREIGN(Quillmere::SourceListModel)
  QML_ANONYMOUS
};

struct PreviewListModelType {
  Q_GADGET
  QML_FOREIGN(Quillmere::PreviewListModel)
  QML_ANONYMOUS
};

// The workflow page's editing state, reached through WorkflowView.editor.
struct WorkflowEditor {
  Q_GADGET
  QML_FOREIGN(Quillmere::WorkflowEditorState)
  QML_ANONYMOUS
};

}  // namespace Quillmere
