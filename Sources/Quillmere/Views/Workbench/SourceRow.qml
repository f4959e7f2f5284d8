import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// One source of the sidebar: the tick box for batch queueing and the source card with its
// context menu (right click, or the menu key while the card has focus).
RowLayout {
    id: row
    required property string path
    required property string subtitle
    // What the card shows and whether it is ticked: bindings on the row's path and subtitle
    // and on a count of the presenters' change signals (read in the expression itself, so that
    // it stays a dependency), so that they are read again whenever the cards or the ticks may
    // have changed, whichever of the row's properties came first.
    property int cardsRevision: 0
    property int ticksRevision: 0
    readonly property var card: cardsRevision >= 0 ? Workbench.sourceCard(path, subtitle) : undefined
    readonly property bool ticked: ticksRevision >= 0 && Selection.isTicked(path)
    spacing: 4

    Connections {
        target: Workbench
        function onSourceCardsChanged() { row.cardsRevision += 1 }
    }
    Connections {
        target: Selection
        function onPathsChanged() { row.ticksRevision += 1 }
    }

    AbstractButton {
        id: tick
        objectName: "sourceTick"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 22
        implicitHeight: 40
        text: Workbench.texts["tickTooltip"]
        hoverEnabled: true
        onClicked: Selection.toggle(row.path)
        contentItem: SymbolText {
            symbol: row.ticked ? "checkmark.square.fill" : "square"
            font.pixelSize: 17
            color: row.ticked ? Theme.accent : Theme.muted
        }
        background: Item {}
        ToolTip.visible: hovered
        ToolTip.text: text
        Accessible.role: Accessible.CheckBox
        Accessible.name: text + " " + (row.card ? row.card.name : "")
        Accessible.checkable: true
        Accessible.checked: row.ticked
        Accessible.onPressAction: if (tick.enabled) tick.clicked()
        Accessible.onToggleAction: tick.clicked()
    }

    AbstractButton {
        id: cardButton
        objectName: "sourceCard"
        Layout.fillWidth: true
        readonly property bool current: row.card ? row.card.current : false
        text: row.card ? row.card.name : ""
        hoverEnabled: true
        padding: 12
        onClicked: Workbench.clickSource(row.path)
        Keys.onMenuPressed: contextMenu.popup(cardButton, 0, cardButton.height)
        // The badge and the device line show tooltips of their own.
        property int hintsHovered: 0
        ToolTip.visible: hovered && hintsHovered === 0
        ToolTip.text: row.card ? row.card.tooltip : ""
        ToolTip.delay: 600

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => contextMenu.popup(cardButton, point.position.x, point.position.y)
        }

        contentItem: RowLayout {
            spacing: 11
            SymbolText {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 28
                symbol: row.card ? row.card.icon : "folder"
                font.pixelSize: 26
                color: cardButton.current ? Theme.accent : Theme.muted
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: cardButton.text
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.card ? row.card.subtitle : ""
                    font.pixelSize: 9
                    color: Theme.muted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                HintText {
                    objectName: "copiedBadge"
                    Layout.fillWidth: true
                    visible: row.card ? row.card.copied : false
                    text: Workbench.texts["cardCopied"]
                    hint: row.card ? row.card.copiedTooltip : ""
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Theme.accent
                    wrapMode: Text.Wrap
                    onPointedChanged: cardButton.hintsHovered += pointed ? 1 : -1
                }
                HintText {
                    objectName: "copiedSecondLine"
                    Layout.fillWidth: true
                    Layout.topMargin: -3
                    visible: row.card ? row.card.copied && row.card.copiedSecondLine.length > 0 : false
                    text: row.card ? row.card.copiedSecondLine : ""
                    hint: row.card ? row.card.copiedTooltip : ""
                    font.pixelSize: 9
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    onPointedChanged: cardButton.hintsHovered += pointed ? 1 : -1
                }
                HintText {
                    objectName: "sourceDeviceLine"
                    Layout.fillWidth: true
                    visible: row.card ? row.card.hasDeviceLine : false
                    text: row.card ? row.card.deviceTitle : ""
                    hint: row.card ? row.card.deviceTooltip : ""
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Theme.accent
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    onPointedChanged: cardButton.hintsHovered += pointed ? 1 : -1
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "currentMarker"
                    visible: cardButton.current
                    text: Workbench.texts["currentSource"]
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Theme.accent
                }
            }
        }
        background: Rectangle {
            radius: 8
            color: cardButton.current ? Qt.alpha(Theme.accent, 0.07)
                                      : Qt.alpha(Theme.panel, cardButton.hovered ? 0.8 : 0.5)
            border.width: 1
            border.color: cardButton.current ? Qt.alpha(Theme.accent, 0.45) : Theme.line
        }
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.description: row.card ? row.card.tooltip : ""
        Accessible.onPressAction: if (cardButton.enabled) cardButton.clicked()

        FittedMenu {
            id: contextMenu
            title: row.card ? row.card.name : ""
            background: Rectangle {
                implicitWidth: 200
                color: Theme.panel
                border.color: Theme.line
                radius: 6
            }
            objectName: "sourceMenu"
            ContextMenuItem {
                text: Workbench.texts["revealSource"]
                onTriggered: Shell.reveal(row.path)
            }
            ContextMenuItem {
                text: Workbench.texts["queueSource"]
                onTriggered: Jobs.enqueueSources([row.path])
            }
            ContextMenuItem {
                text: Workbench.texts["ejectSource"]
                onTriggered: Store.ejectVolume(row.path)
            }
            ContextMenuItem {
                text: Workbench.texts["removeSource"]
                enabled: !Store.busy
                onTriggered: Store.removeSource(row.path)
            }
        }
    }
}
