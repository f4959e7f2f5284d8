/*
 * Builds the window's presenters over the caller's services and publishes the finished set through
 * one file-level pointer. Store::create reaches the model through that pointer, so a
 * WindowPresenters must exist before QML asks for the singleton.
 */
#include "Views/WindowPresenters.h"

#include <QApplication>

#include "Model/StorrowModel.h"
#include "Views/Guide.h"
#include "Views/Preferences.h"
#include "Views/Shell.h"
#include "Views/Store.h"
#include "Views/Theme.h"

namespace Quillmere {

namespace {
WindowPresenters* live = nullptr;

// Dialogs, panels and the controls share the theme's palette.
void applyPalette(const Theme& theme) {
  // The cast gives null for an application object without a GUI, and the palette is then left
  // alone.
  if (QCoreApplication::instance() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setPalette(theme.palette());
}
}  // namespace

WindowPresenters::WindowPresenters(ViewServices services) : services_(std::move(services)) {
  Q_ASSERT(!live);
  // The parameter has been moved from, so the body reads services_; the pointers dereferenced here
  // must not be null.
  theme_ = std::make_unique<Theme>(*services_.defaults);
  shell_ = std::make_unique<Shell>(*services_.model, Shell::Hooks{services_.reveal, services_.quit});
  preferences_ = std::make_unique<Preferences>(*services_.defaults, *services_.sounds, *services_.loginItem);
  guide_ = std::make_unique<Guide>();
  applyPalette(*theme_);
  // The signal reports later changes only, hence the direct call before it. With the theme as
  // context, the connection ends when the theme does.
  QObject::connect(theme_.get(), &Theme::paletteChanged, theme_.get(), [theme = theme_.get()] { applyPalette(*theme); });
  live = this;
}

WindowPresenters::~WindowPresenters() { live = nullptr; }

WindowPresenters& WindowPresenters::current() {
  if (!live) qFatal("The window's presenters are made before the QML engine loads the window");
  return *live;
}

StorrowModel* Store::create(QQmlEngine*, QJSEngine*) { return WindowPresenters::expose(&WindowPresenters::current().model()); }

}  // namespace Quillmere
