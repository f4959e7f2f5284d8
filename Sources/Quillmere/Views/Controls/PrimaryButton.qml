import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The accent-filled main button, as wide as its place.
AbstractButton {
    id: control
    Layout.fillWidth: true
    topPadding: 13
    bottomPadding: 13
    leftPadding: 16
    rightPadding: 16
    scale: down ? 0.99 : 1
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.onAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: Theme.accent
        opacity: control.down ? 0.75 : 1
    }
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (control.enabled) control.clicked()
}
