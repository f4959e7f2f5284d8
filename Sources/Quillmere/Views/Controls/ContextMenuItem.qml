import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A context-menu command in the theme's colours (a popup does not follow the window's
// palette when the appearance changes), pressable through its accessible action.
MenuItem {
    id: item
    contentItem: Text {
        textFormat: Text.PlainText
        text: item.text
        font: item.font
        verticalAlignment: Text.AlignVCenter
        color: !item.enabled ? Theme.muted : item.highlighted ? Theme.onAccent : Theme.text
    }
    background: Rectangle {
        color: item.highlighted ? Theme.accent : "transparent"
        radius: 4
    }
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
}
