import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The start and queue bar at the foot of the destination column: what a start would write,
// the start button, "加入队列", the queue link and the caution about clearing cards.
Rectangle {
    id: bar
    readonly property var view: Workbench.startBar
    readonly property var texts: Workbench.destinationTexts
    objectName: "startBar"
    color: Theme.sidebar
    implicitHeight: column.implicitHeight + 42

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 21
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            StaticText {
                objectName: "targetsSummary"
                text: bar.view.targetsText
                font.pixelSize: 10
                color: Theme.muted
            }
            Item { Layout.fillWidth: true }
            StaticText {
                objectName: "pendingSummary"
                text: bar.view.pendingText
                font.pixelSize: 10
                color: Theme.muted
            }
        }
        PrimaryButton {
            id: start
            objectName: "startButton"
            text: bar.view.startTitle
            enabled: bar.view.startEnabled
            opacity: bar.view.startOpacity
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                SymbolText {
                    symbol: bar.view.startSymbol
                    font.pixelSize: 17
                    color: Theme.onAccent
                }
                Text {
                    textFormat: Text.PlainText
                    text: start.text
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.onAccent
                }
                Item { Layout.fillWidth: true }
            }
            onClicked: Workbench.start()
        }
        RowLayout {
            Layout.fillWidth: true
            LabelButton {
                objectName: "addToQueueButton"
                plain: true
                pixelSize: 10
                symbol: "text.badge.plus"
                text: bar.texts["addToQueue"]
                enabled: bar.view.addToQueueEnabled
                onClicked: Workbench.addToQueue()
            }
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "viewQueueButton"
                pixelSize: 10
                text: bar.view.queueLinkText
                onClicked: Workbench.showQueue()
            }
        }
        StaticText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: bar.texts["caution"]
            font.pixelSize: 9
            color: Theme.muted
            wrapMode: Text.Wrap
        }
    }
}
