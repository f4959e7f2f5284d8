import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// One scanned file of the list, at a fixed height; choosing it makes it the selected file.
AbstractButton {
    id: row
    required property string path
    required property string name
    required property string relative
    required property string category
    required property string sizeText
    required property string symbol
    readonly property bool selected: Store.selectedFile === path
    // Every row is this tall, so the list never measures its rows.
    readonly property int rowHeight: 52
    implicitHeight: rowHeight
    height: rowHeight
    text: name
    leftPadding: 26
    rightPadding: 26
    hoverEnabled: true
    onClicked: Store.selectedFile = path
    ToolTip.visible: hovered
    ToolTip.text: path
    ToolTip.delay: 800

    contentItem: RowLayout {
        spacing: 11
        Rectangle {
            implicitWidth: 28
            implicitHeight: 30
            radius: 5
            color: Qt.alpha(Theme.raised, 0.5)
            SymbolText {
                anchors.centerIn: parent
                symbol: row.symbol
                font.pixelSize: 18
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5
            Text {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.text
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: row.relative
                font.pixelSize: 9
                color: Theme.muted
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        Item { implicitWidth: 4 }
        Text {
            Layout.preferredWidth: 66
            text: row.category
            font.pixelSize: 9
            color: Theme.muted
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            Layout.preferredWidth: 72
            text: row.sizeText
            font.family: "Noto Sans Mono CJK SC"
            font.pixelSize: 10
            color: Theme.muted
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
        }
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            color: row.selected ? Qt.alpha(Theme.accent, 0.07)
                                : row.hovered ? Qt.alpha(Theme.panel, 0.6) : "transparent"
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 26
            height: 1
            color: Qt.alpha(Theme.line, 0.5)
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: relative
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (row.enabled) row.clicked()
}
