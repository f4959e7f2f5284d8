import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quillmere.Views

// The sidebar's source list below the navigation rows: its header with the refresh and add
// buttons, one row per source and the add tile, the batch bar and the closing card.
ColumnLayout {
    id: root
    // In a short window the closing card gives its room to the source rows (read from the
    // window: the layout that sizes this column would not see the card go while it runs).
    readonly property bool roomForClosingCard: Window.height >= 1000
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 22
        Layout.rightMargin: 13
        Layout.topMargin: 31
        Layout.bottomMargin: 8
        spacing: 0
        Eyebrow { text: Shell.texts["sourcesCaption"] }
        Item { Layout.fillWidth: true }
        SmallIconButton {
            objectName: "refreshSources"
            symbol: "arrow.clockwise"
            help: Workbench.texts["refreshVolumesHelp"]
            onClicked: Store.refreshVolumes(true)
        }
        SmallIconButton {
            objectName: "addSource"
            symbol: "plus"
            help: Workbench.texts["addSourceHelp"]
            onClicked: Store.chooseSource()
        }
    }

    ListView {
        id: sourceRows
        objectName: "sourceRows"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 7
        leftMargin: 14
        rightMargin: 14
        boundsBehavior: Flickable.StopAtBounds
        model: Store.sources
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: SourceRow {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
        }
        footer: Item {
            id: addTileBox
            // The list's spacing, then 5 more above the tile.
            readonly property real gap: 12
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            implicitHeight: addTile.implicitHeight + gap
            AbstractButton {
                id: addTile
                objectName: "addTile"
                y: addTileBox.gap
                width: parent.width
                text: Workbench.texts["addTileTitle"]
                hoverEnabled: true
                onClicked: Store.chooseSource()
                contentItem: ColumnLayout {
                    spacing: 9
                    SymbolText {
                        Layout.alignment: Qt.AlignHCenter
                        symbol: "plus.rectangle.on.folder"
                        font.pixelSize: 26
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignHCenter
                        text: addTile.text
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.muted
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignHCenter
                        text: Workbench.texts["addTileNote"]
                        font.pixelSize: 10
                        color: Theme.muted
                    }
                }
                topPadding: 23
                bottomPadding: 23
                background: DashedOutline {
                    radius: 8
                    color: Theme.muted
                    opacity: addTile.hovered ? 0.45 : 0.25
                }
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: if (addTile.enabled) addTile.clicked()
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 17
        Layout.rightMargin: 17
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        spacing: 9
        RowLayout {
            Layout.fillWidth: true
            QuietButton {
                objectName: "selectAllSources"
                text: Workbench.texts["selectAll"]
                onClicked: Selection.selectAll(Workbench.sourcePaths())
            }
            Item { Layout.fillWidth: true }
            QuietButton {
                objectName: "clearSourceSelection"
                text: Workbench.texts["clearSelection"]
                onClicked: Selection.clear()
            }
        }
        AbstractButton {
            id: batchButton
            objectName: "batchQueue"
            Layout.fillWidth: true
            text: Selection.batchTitle
            enabled: Selection.batchEnabled
            topPadding: 9
            bottomPadding: 9
            onClicked: {
                Jobs.enqueueSources(Selection.takeBatchList())
                Store.page = Store.Queue
            }
            contentItem: RowLayout {
                spacing: 6
                Item { Layout.fillWidth: true }
                SymbolText {
                    symbol: "text.badge.plus"
                    font.pixelSize: 15
                    color: Theme.accent
                }
                Text {
                    textFormat: Text.PlainText
                    text: batchButton.text
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Theme.accent
                }
                Item { Layout.fillWidth: true }
            }
            opacity: enabled ? 1 : 0.45
            background: Rectangle {
                radius: 6
                color: Qt.alpha(Theme.accent, batchButton.down ? 0.2 : 0.12)
            }
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: if (enabled) batchButton.clicked()
        }
    }

    Rectangle {
        objectName: "closingCard"
        visible: root.roomForClosingCard
        Layout.fillWidth: true
        Layout.margins: 14
        implicitHeight: closing.implicitHeight + 36
        radius: 8
        color: Qt.alpha(Theme.panel, 0.55)
        ColumnLayout {
            id: closing
            anchors.fill: parent
            anchors.margins: 18
            spacing: 9
            SymbolText {
                symbol: "checkmark.seal"
                font.pixelSize: 20
                color: Theme.accent
            }
            StaticText {
                text: Workbench.texts["closingTitle"]
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            StaticText {
                text: Workbench.texts["closingLines"]
                font.pixelSize: 10
                lineHeight: 1.4
                color: Theme.muted
            }
        }
    }
}
