import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A plain symbol button whose whole 28 × 28 square is the click target; its help text is
// both the tooltip and the accessible name.
AbstractButton {
    id: control
    property string symbol
    property string help
    property color tint: Theme.muted
    property int symbolSize: 17
    implicitWidth: 28
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    contentItem: SymbolText {
        symbol: control.symbol
        font.pixelSize: control.symbolSize
        color: control.tint
        opacity: control.enabled ? 1 : 0.4
    }
    background: Item {}
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.description: help
    Accessible.onPressAction: if (control.enabled) control.clicked()
}
