import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The queue page: run or stop the queue, one row per job, the placeholder of an empty queue
// and the model's message as a dismissible banner.
Item {
    id: page
    readonly property var texts: QueueView.texts

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        spacing: 22

        PageHeader {
            caption: page.texts["queueCaption"]
            title: page.texts["queueTitle"]
            subtitle: page.texts["queueDescription"]
            ActionButton {
                id: runButton
                objectName: "runQueueButton"
                text: page.texts["runQueue"]
                enabled: QueueView.runEnabled
                font.pixelSize: 13
                padding: 9
                contentItem: RowLayout {
                    spacing: 6
                    SymbolText {
                        symbol: "play.fill"
                        font.pixelSize: 15
                        color: runButton.enabled ? Theme.text : Theme.muted
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: runButton.text
                        font: runButton.font
                        color: runButton.enabled ? Theme.text : Theme.muted
                    }
                }
                onClicked: if (enabled) QueueView.runQueue()
            }
            ActionButton {
                objectName: "stopAllButton"
                text: page.texts["stopAll"]
                enabled: QueueView.stopAllEnabled
                font.pixelSize: 13
                padding: 9
                onClicked: if (enabled) QueueView.stopAll()
            }
        }

        ListView {
            id: jobs
            objectName: "queueList"
            visible: !QueueView.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            model: QueueView.rows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            footer: Item { height: 24 }
            delegate: QueueRowView { width: ListView.view.width - 14 }
        }

        ColumnLayout {
            objectName: "queueEmpty"
            visible: QueueView.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 15
            Item { Layout.fillHeight: true }
            SymbolText {
                Layout.alignment: Qt.AlignHCenter
                symbol: "rectangle.stack.badge.plus"
                font.pixelSize: 43
                font.weight: Font.ExtraLight
                color: Theme.accent
            }
            StaticText {
                Layout.alignment: Qt.AlignHCenter
                text: page.texts["queueEmptyTitle"]
                font.pixelSize: 18
                font.weight: Font.Medium
            }
            StaticText {
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                text: page.texts["queueEmptyText"]
                color: Theme.muted
                lineHeight: 1.4
            }
            ActionButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: page.texts["chooseSource"]
                onClicked: QueueView.chooseSource()
            }
            Item { Layout.fillHeight: true }
        }

        Rectangle {
            objectName: "queueBanner"
            visible: Store.message.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            implicitHeight: banner.implicitHeight + 28
            radius: 8
            color: Theme.panel
            RowLayout {
                id: banner
                anchors.fill: parent
                anchors.margins: 14
                spacing: 10
                SymbolText { symbol: "info.circle"; color: Theme.accent }
                SelectableText {
                    Layout.fillWidth: true
                    text: Store.message
                    color: Theme.text
                    font.pixelSize: 11
                }
                SmallIconButton {
                    symbol: "xmark"
                    help: page.texts["closeBanner"]
                    onClicked: QueueView.dismissMessage()
                }
            }
        }
    }
}
