import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A plain symbol button whose whole 28 × 28 square is the click target; its help text is
// both the tooltip and the accessible name.
AbstractButton {
    id: control
    property string symbol
    property string help
    implicitWidth: 28
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    contentItem: SymbolText {
        symbol: control.symbol
        font.pixelSize: 17
    }
    background: Item {}
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.description: help
    Accessible.onPressAction: control.clicked()
}
