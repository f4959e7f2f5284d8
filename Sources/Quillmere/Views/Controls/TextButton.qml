import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A plain text button in the accent colour (header links, the footer's version link).
AbstractButton {
    id: control
    property int pixelSize: 11
    property string help
    hoverEnabled: true
    padding: 2
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font.pixelSize: control.pixelSize
        font.weight: Font.Medium
        font.underline: control.hovered
        color: Theme.accent
    }
    background: Item {}
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: help
    Accessible.onPressAction: if (control.enabled) control.clicked()
}
