import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// One destination card: the folder's name and role, its path, and its free space or the
// missing-folder state, with remove, reveal and eject. The row's fields come from
// Workbench.targets (read off the main thread).
Rectangle {
    id: card
    required property var model
    readonly property var texts: Workbench.destinationTexts
    objectName: "destinationCard"
    implicitHeight: column.implicitHeight + 28
    radius: 8
    color: Theme.panel
    border.color: Theme.line
    border.width: 1

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SymbolText {
                objectName: "destinationSymbol"
                symbol: card.model.symbol
                font.pixelSize: 22
                font.weight: Font.Light
                color: Theme.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                StaticText {
                    objectName: "destinationName"
                    Layout.fillWidth: true
                    text: card.model.name
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                StaticText {
                    objectName: "destinationRole"
                    text: card.model.role
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Theme.accent
                }
            }
            SmallIconButton {
                objectName: "removeDestination"
                symbol: "minus.circle"
                help: card.texts["removeTargetHelp"]
                onClicked: Workbench.removeTarget(card.model.path)
            }
        }
        SelectableText {
            Layout.fillWidth: true
            text: card.model.path
            font.family: "Noto Sans Mono CJK SC"
            font.pixelSize: 9
            wrapMode: TextEdit.WrapAnywhere
            Layout.maximumHeight: 2 * (font.pixelSize + 4)
            clip: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.line
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 28
            spacing: 7
            visible: card.model.known
            Rectangle {
                implicitWidth: 4
                implicitHeight: 4
                radius: 2
                color: card.model.exists ? Theme.accent : Theme.caution
            }
            StaticText {
                objectName: "destinationStatus"
                Layout.fillWidth: true
                text: card.model.statusText
                font.pixelSize: 9
                color: card.model.exists ? Theme.muted : Theme.caution
                elide: Text.ElideRight
            }
            SmallIconButton {
                objectName: "revealDestination"
                visible: card.model.showVolumeButtons
                symbol: "arrow.up.forward"
                help: card.texts["revealTargetHelp"]
                onClicked: Workbench.revealTarget(card.model.path)
            }
            SmallIconButton {
                objectName: "ejectDestination"
                visible: card.model.showVolumeButtons
                symbol: "eject"
                help: card.texts["ejectTargetHelp"]
                onClicked: Store.ejectVolume(card.model.path)
            }
        }
    }
}
