import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// What the ingest page shows while the scan has no files: scanning, nothing found, or the
// invitation to connect a card.
Item {
    id: panel
    readonly property var view: Workbench.emptyState
    clip: true
    ColumnLayout {
        id: content
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 60)
        // Where the window leaves less height than the invitation needs, it is drawn smaller
        // rather than under the transfer status.
        scale: Math.min(1, panel.height / (implicitHeight + 24))
        spacing: 13
        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 9
            implicitWidth: 104
            implicitHeight: 104
            Rectangle {
                anchors.centerIn: parent
                width: 100
                height: 100
                radius: 22
                rotation: -9
                color: "transparent"
                border.width: 1
                border.color: Theme.line
            }
            Rectangle {
                anchors.centerIn: parent
                width: 80
                height: 80
                radius: 18
                color: Theme.panel
            }
            SymbolText {
                anchors.centerIn: parent
                symbol: panel.view.symbol
                font.pixelSize: 38
                color: Theme.accent
            }
        }
        StaticText {
            objectName: "emptyTitle"
            Layout.alignment: Qt.AlignHCenter
            text: panel.view.title
            font.pixelSize: 17
            font.weight: Font.Medium
        }
        StaticText {
            objectName: "emptySubtitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 460
            text: panel.view.subtitle
            font.pixelSize: 11
            color: Theme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.55
        }
        ActionButton {
            objectName: "emptyChooseSource"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: panel.view.showButton
            enabled: panel.view.buttonEnabled
            text: panel.view.buttonTitle
            font.pixelSize: 13
            padding: 10
            leftPadding: 18
            rightPadding: 18
            onClicked: Store.chooseSource()
        }
    }
}
