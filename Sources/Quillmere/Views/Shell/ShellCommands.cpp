/*
 * Builds the shell's constant tables on first use and returns references that stay valid for the
 * rest of the run. Texts come from ShellTexts, and each command, sidebar row or header link
 * carries its own target. The symbol names in the sidebar rows are keys that symbolGlyph turns
 * into a glyph.
 */
#include "Views/Shell/ShellCommands.h"

#include "Views/Shell/ShellTexts.h"

namespace Quillmere {

namespace T = ShellTexts;

const std::array<const char*, 3>& shellMenus() {
  static const std::array<const char*, 3> menus{T::menuFile, T::menuView, T::menuHelp};
  return menus;
}

// Five file rows come first, then five view rows, then two help rows. The size 12 is also written
// in the header: a row too many does not compile, but a row too few leaves a last entry with null
// texts.
const std::array<ShellCommand, 12>& shellCommands() {
  static const std::array<ShellCommand, 12> commands{{
      {"addSource", T::menuFile, T::commandAddSource, "Ctrl+O", ShellAction::chooseSource},
      {"addTarget", T::menuFile, T::commandAddTarget, "Ctrl+Shift+O", ShellAction::chooseDestination},
      {"preferences", T::menuFile, T::commandPreferences, "Ctrl+,", WorkspacePage::Settings},
      {"releaseNotes", T::menuFile, T::commandReleaseNotes, "", WorkspacePage::Updates},
      {"quit", T::menuFile, T::commandQuit, "Ctrl+Q", ShellAction::quit},
      {"refresh", T::menuView, T::commandRefresh, "Ctrl+R", ShellAction::refreshVolumes},
      {"history", T::menuView, T::commandHistory, "Ctrl+2", WorkspacePage::History},
      {"ingest", T::menuView, T::commandIngest, "Ctrl+1", WorkspacePage::Ingest},
      {"queue", T::menuView, T::commandQueue, "Ctrl+3", WorkspacePage::Queue},
      {"workflow", T::menuView, T::commandWorkflow, "Ctrl+4", WorkspacePage::Workflow},
      {"guide", T::menuHelp, T::commandGuide, "Ctrl+Shift+/", WorkspacePage::Help},
      {"features", T::menuHelp, T::commandFeatures, "", WorkspacePage::Updates},
  }};
  return commands;
}

// A label that is not empty repeats the shortcut of the command for the same page, so a changed
// key must be edited in both tables: Ctrl+3 stands here and in the queue command.
const std::array<NavigationRow, 6>& navigationRows() {
  static const std::array<NavigationRow, 6> rows{{
      {T::navIngest, "square.and.arrow.down", WorkspacePage::Ingest, "Ctrl+1"},
      {T::navQueue, "list.bullet.rectangle", WorkspacePage::Queue, "Ctrl+3"},
      {T::navWorkflow, "square.stack.3d.up", WorkspacePage::Workflow, "Ctrl+4"},
      {T::navHistory, "clock.arrow.circlepath", WorkspacePage::History, "Ctrl+2"},
      {T::navSettings, "slider.horizontal.3", WorkspacePage::Settings, ""},
      {T::navHelp, "questionmark.circle", WorkspacePage::Help, ""},
  }};
  return rows;
}

const std::array<HeaderLink, 3>& headerLinks() {
  static const std::array<HeaderLink, 3> links{{
      {T::linkUpdates, WorkspacePage::Updates},
      {T::linkHelp, WorkspacePage::Help},
      {T::linkSettings, WorkspacePage::Settings},
  }};
  return links;
}

}  // namespace Quillmere
