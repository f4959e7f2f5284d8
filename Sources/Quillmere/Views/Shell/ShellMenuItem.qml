import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// A menu command with its shortcut shown at the right; the shortcut itself is window-wide.
MenuItem {
    id: item
    required property var modelData
    text: modelData.title
    onTriggered: Shell.perform(modelData.id)
    contentItem: RowLayout {
        spacing: 24
        Text {
            textFormat: Text.PlainText
            text: item.text
            font: item.font
            color: item.highlighted ? Theme.onAccent : Theme.text
        }
        Item { Layout.fillWidth: true }
        Text {
            textFormat: Text.PlainText
            text: item.modelData.shortcutLabel
            font: item.font
            color: item.highlighted ? Theme.onAccent : Theme.muted
        }
    }
    Accessible.name: text
}
