import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// One sidebar row that switches the page.
AbstractButton {
    id: row
    property string symbol
    property string shortcut
    property int page
    readonly property bool current: Store.page === page
    Layout.fillWidth: true
    leftPadding: 13
    rightPadding: 13
    topPadding: 12
    bottomPadding: 12
    hoverEnabled: true
    onClicked: Store.page = page
    contentItem: RowLayout {
        spacing: 11
        SymbolText {
            Layout.preferredWidth: 19
            symbol: row.symbol
            font.pixelSize: 17
            color: row.current ? Theme.accent : Theme.muted
        }
        Text {
            textFormat: Text.PlainText
            text: row.text
            font.pixelSize: 12
            font.weight: row.current ? Font.DemiBold : Font.Normal
            color: row.current ? Theme.accent : Theme.muted
        }
        Item { Layout.fillWidth: true }
        Text {
            textFormat: Text.PlainText
            text: row.shortcut
            font.pixelSize: 9
            color: Theme.muted
            opacity: 0.6
        }
    }
    background: Rectangle {
        radius: 7
        color: row.current ? Theme.accent : "transparent"
        opacity: row.current ? 0.09 : 1
    }
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: current
    Accessible.onPressAction: if (row.enabled) row.clicked()
}
