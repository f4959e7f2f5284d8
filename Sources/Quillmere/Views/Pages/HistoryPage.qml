import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The history page: one row per job, newest first, the placeholder of an empty history and
// the model's message line.
Item {
    id: page
    readonly property var texts: HistoryView.texts

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        spacing: 22

        PageHeader {
            caption: page.texts["historyCaption"]
            title: page.texts["historyTitle"]
            subtitle: page.texts["historySubtitle"]
        }

        ListView {
            id: entries
            objectName: "historyList"
            visible: !HistoryView.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            model: HistoryView.rows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            footer: Item { height: 24 }
            delegate: HistoryRowView { width: ListView.view.width - 14 }
        }

        ColumnLayout {
            objectName: "historyEmpty"
            visible: HistoryView.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 14
            Item { Layout.fillHeight: true }
            SymbolText {
                Layout.alignment: Qt.AlignHCenter
                symbol: "clock.badge.checkmark"
                font.pixelSize: 42
                font.weight: Font.ExtraLight
                color: Theme.accent
            }
            StaticText {
                Layout.alignment: Qt.AlignHCenter
                text: page.texts["historyEmptyTitle"]
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            StaticText {
                Layout.alignment: Qt.AlignHCenter
                text: page.texts["historyEmptyText"]
                color: Theme.muted
            }
            ActionButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: page.texts["goToIngest"]
                onClicked: HistoryView.goToIngest()
            }
            Item { Layout.fillHeight: true }
        }

        SelectableText {
            objectName: "historyMessage"
            visible: Store.message.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            text: Store.message
            font.pixelSize: 11
        }
    }
}
