// The menu commands and the window-wide shortcuts, the sidebar's navigation rows and the
// header links: what each one shows and whether it switches the page or runs an action.
// Pure tables; any thread.
#pragma once

#include <array>
#include <variant>

#include "Model/StorrowModel.h"

namespace Quillmere {

using WorkspacePage = StorrowModel::WorkspacePage;

enum class ShellAction { chooseSource, chooseDestination, refreshVolumes, quit };

struct ShellCommand {
  const char* id;
  const char* menu;
  const char* title;
  // The key sequence in Qt's portable form, shown by the menu; empty: none. One sequence
  // only: two that match one key press (X11 reports Ctrl+Shift+/ as Ctrl+? too) make Qt
  // call the shortcut ambiguous and fire neither.
  const char* shortcut;
  std::variant<WorkspacePage, ShellAction> target;
};

// In menu order: file, view, help.
const std::array<ShellCommand, 12>& shellCommands();
const std::array<const char*, 3>& shellMenus();

struct NavigationRow {
  const char* title;
  const char* symbol;
  WorkspacePage page;
  const char* shortcutLabel;
};
const std::array<NavigationRow, 6>& navigationRows();

struct HeaderLink {
  const char* title;
  WorkspacePage page;
};
const std::array<HeaderLink, 3>& headerLinks();

}  // namespace Quillmere
