import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// One job of the queue page: status, labels, source and destinations, detail, and the live
// block on the active job's row only. Everything shown comes from the row's roles.
Panel {
    id: row
    required property var model
    required property int index
    readonly property var texts: QueueView.texts
    objectName: "queueRow-" + model.id

    ColumnLayout {
        width: parent.width
        spacing: 13

        RowLayout {
            Layout.fillWidth: true
            spacing: 11
            SymbolText {
                objectName: "statusIcon"
                symbol: row.model.iconName
                color: Theme.roleColor(row.model.iconColor)
                font.pixelSize: 18
            }
            StaticText {
                text: row.model.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideMiddle
                Layout.maximumWidth: 280
            }
            StaticText {
                objectName: "statusLabel"
                text: row.model.statusLabel
                font.pixelSize: 10
                font.weight: Font.Medium
                color: Theme.roleColor(row.model.statusColor)
            }
            Item { Layout.fillWidth: true }
            StaticText {
                text: row.model.createdText
                font.family: "Noto Sans Mono CJK SC"
                font.pixelSize: 10
                color: Theme.muted
            }
            ActionButton {
                objectName: "pauseButton"
                visible: row.model.pauseShown
                text: row.model.pauseTitle
                font.pixelSize: 11
                onClicked: QueueView.togglePause()
            }
            ActionButton {
                objectName: "retryButton"
                visible: row.model.retryShown
                text: row.texts["retry"]
                font.pixelSize: 11
                onClicked: QueueView.retry(row.model.id)
            }
            ActionButton {
                id: deleteButton
                objectName: "deleteButton"
                enabled: row.model.deleteEnabled
                text: row.texts["remove"]
                icon.width: 0
                font.pixelSize: 11
                contentItem: RowLayout {
                    spacing: 4
                    SymbolText {
                        symbol: "trash"
                        font.pixelSize: 13
                        color: deleteButton.enabled ? Theme.text : Theme.muted
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: deleteButton.text
                        font: deleteButton.font
                        color: deleteButton.enabled ? Theme.text : Theme.muted
                    }
                }
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: row.model.deleteHelp
                Accessible.description: row.model.deleteHelp
                onClicked: if (enabled) QueueView.remove(row.model.id)
            }
            SmallIconButton {
                objectName: "cancelButton"
                visible: row.model.cancelShown
                symbol: "stop.circle"
                help: row.texts["cancelHelp"]
                onClicked: QueueView.cancel(row.model.id)
            }
        }

        // The labels share the row's width: a long one is elided, never wider than the row.
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: [[row.texts["chipProject"], row.model.project], [row.texts["chipCamera"], row.model.camera],
                        [row.texts["chipCard"], row.model.card], [row.texts["chipVerify"], row.model.verify]]
                RowLayout {
                    id: chip
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    spacing: 5
                    StaticText { text: chip.modelData[0]; font.pixelSize: 10; color: Theme.muted }
                    StaticText {
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(implicitWidth, 60)
                        text: chip.modelData[1]
                        font.pixelSize: 10
                        elide: Text.ElideRight
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }

        SelectableText {
            Layout.fillWidth: true
            text: row.model.source
            font.family: "Noto Sans Mono CJK SC"
            font.pixelSize: 10
        }

        Repeater {
            model: row.model.destinations
            SelectableText {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                font.family: "Noto Sans Mono CJK SC"
                font.pixelSize: 10
            }
        }

        SelectableText {
            objectName: "detail"
            Layout.fillWidth: true
            visible: row.model.detail.length > 0
            text: row.model.detail
            color: Theme.text
            font.pixelSize: 11
        }

        // Only the active job's row makes (and binds) the live block.
        Loader {
            objectName: "liveBlock"
            Layout.fillWidth: true
            active: row.model.liveShown
            visible: active
            sourceComponent: ColumnLayout {
                spacing: 7
                StaticText {
                    text: QueueView.stageLabel
                    font.pixelSize: 10
                    color: Theme.accent
                }
                ProgressBar {
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: QueueView.stageProgress
                    Accessible.name: QueueView.stageLabel
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    StaticText {
                        Layout.fillWidth: true
                        text: QueueView.currentFile
                        elide: Text.ElideMiddle
                        font.pixelSize: 10
                        color: Theme.muted
                    }
                    StaticText { text: QueueView.speedText; font.pixelSize: 10; color: Theme.muted }
                    StaticText { objectName: "livePercent"; text: QueueView.percentText; font.pixelSize: 10; color: Theme.muted }
                    StaticText { text: QueueView.etaText; font.pixelSize: 10; color: Theme.muted }
                }
            }
        }
    }
}
