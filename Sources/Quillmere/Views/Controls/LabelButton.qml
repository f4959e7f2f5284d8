import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// A small button of a symbol and a title: framed, or plain in the accent colour. The title is
// its accessible name; `help` its tooltip.
AbstractButton {
    id: control
    property string symbol
    property string help
    property bool plain: false
    property int pixelSize: 11
    hoverEnabled: true
    padding: plain ? 2 : 5
    leftPadding: plain ? 2 : 9
    rightPadding: plain ? 2 : 9
    opacity: enabled ? 1 : 0.45
    contentItem: RowLayout {
        spacing: 5
        SymbolText {
            visible: control.symbol.length > 0
            symbol: control.symbol
            font.pixelSize: control.pixelSize + 3
            color: control.plain ? Theme.accent : Theme.text
        }
        Text {
            textFormat: Text.PlainText
            text: control.text
            font.pixelSize: control.pixelSize
            font.weight: control.plain ? Font.Normal : Font.Medium
            font.underline: control.plain && control.hovered
            color: control.plain ? Theme.accent : Theme.text
        }
    }
    background: Rectangle {
        visible: !control.plain
        radius: 6
        color: control.down ? Theme.line : Theme.raised
        border.color: Theme.line
        border.width: 1
    }
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: help
    Accessible.onPressAction: if (control.enabled) control.clicked()
}
