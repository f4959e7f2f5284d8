import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A small plain text button in the muted colour ("全选", "清空选择").
AbstractButton {
    id: control
    property int pixelSize: 10
    hoverEnabled: true
    padding: 2
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font.pixelSize: control.pixelSize
        font.underline: control.hovered
        color: Theme.muted
    }
    background: Item {}
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (control.enabled) control.clicked()
}
