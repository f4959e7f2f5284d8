import QtQuick
import QtQuick.Controls
import Quillmere.Views

// The one window.
ApplicationWindow {
    id: window
    objectName: "workspace"
    title: Shell.texts["windowTitle"]
    width: 1440
    height: 900
    minimumWidth: 1180
    minimumHeight: 760
    color: Theme.background
    font.family: Theme.uiFont
    font.pixelSize: 13
    // The controls take the theme's roles (the widgets get the same palette from C++).
    palette.window: Theme.background
    palette.windowText: Theme.text
    palette.base: Theme.panel
    palette.alternateBase: Theme.raised
    palette.text: Theme.text
    palette.button: Theme.raised
    palette.buttonText: Theme.text
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.onAccent
    palette.placeholderText: Theme.muted
    palette.toolTipBase: Theme.panel
    palette.toolTipText: Theme.text
    palette.light: Theme.panel
    palette.midlight: Theme.raised
    palette.mid: Theme.line
    palette.dark: Theme.line
    palette.shadow: Theme.line

    menuBar: MenuBar {
        id: menuBar
        // The menu titles reach the screen reader with their names (the bare control has no
        // accessible interface at all).
        delegate: MenuBarItem { Accessible.name: text }
        Instantiator {
            model: Shell.menus
            delegate: Menu {
                id: menu
                required property var modelData
                title: modelData.title
                // As wide as its widest command with its shortcut.
                width: {
                    let widest = 0
                    let padding = 0
                    for (let i = 0; i < count; ++i) {
                        const item = itemAt(i)
                        widest = Math.max(widest, item.contentItem.implicitWidth)
                        padding = Math.max(padding, item.leftPadding + item.rightPadding)
                    }
                    return Math.max(implicitWidth, widest + padding)
                }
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
