import QtQuick
import QtQuick.Controls
import Quillmere.Views

// The one window.
ThemedWindow {
    id: window
    objectName: "workspace"
    title: Shell.texts["windowTitle"]
    width: 1440
    height: 900
    minimumWidth: 1180
    minimumHeight: 760
    menuBar: MenuBar {
        id: menuBar
        // The menu titles reach the screen reader with their names (the bare control has no
        // accessible interface at all).
        delegate: MenuBarItem { Accessible.name: text }
        Instantiator {
            model: Shell.menus
            // As wide as its widest command with its shortcut.
            delegate: FittedMenu {
                id: menu
                required property var modelData
                title: modelData.title
                Instantiator {
                    model: menu.modelData.items
                    delegate: ShellMenuItem {}
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
            onObjectAdded: (index, object) => menuBar.insertMenu(index, object)
            onObjectRemoved: (index, object) => menuBar.removeMenu(object)
        }
    }

    // Every command's shortcut works in the whole window, before any menu has opened and
    // while a text field has focus.
    Instantiator {
        model: Shell.commands
        delegate: Shortcut {
            required property var modelData
            sequence: modelData.shortcutLabel
            context: Qt.WindowShortcut
            onActivated: Shell.perform(modelData.id)
        }
    }

    WorkspaceView {
        anchors.fill: parent
        // Tooltips show paths and names from outside: the window's one shared tooltip draws
        // them as plain text.
        Component.onCompleted: ToolTip.toolTip.contentItem.textFormat = Text.PlainText
    }

    PreviewWindow {
        transientParent: window
    }
}
