import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The live transfer status at the foot of the ingest page: what the job runner does, the
// current stage and the whole job, the running job's controls, the card to eject, the job to
// retry and, after a clean job, the companion application. Padded 26 at the sides and 20
// above and below (12 in a short window, its rows closer too), on the sidebar colour.
Rectangle {
    id: block
    objectName: "transferStatus"
    readonly property var status: Workbench.transferStatus
    readonly property var texts: Workbench.destinationTexts
    property bool compact: false
    readonly property real padding: compact ? 12 : 20
    color: Theme.sidebar
    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 26
        anchors.rightMargin: 26
        anchors.topMargin: block.padding
        spacing: block.compact ? 7 : 11

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 28
            spacing: 8
            SymbolText {
                objectName: "transferSymbol"
                symbol: block.status.statusSymbol
                font.pixelSize: 17
                color: block.status.statusAccent ? Theme.accent : Theme.muted
            }
            StaticText {
                objectName: "transferPhase"
                Layout.fillWidth: true
                text: block.status.phase
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            LabelButton {
                objectName: "ejectCardButton"
                visible: block.status.showEject
                enabled: block.status.ejectEnabled
                symbol: "eject"
                text: block.status.ejectTitle
                onClicked: Store.ejectCompletedCard()
            }
            LabelButton {
                objectName: "retryJobButton"
                visible: block.status.showRetry
                symbol: "arrow.clockwise"
                text: block.texts["retry"]
                help: block.texts["retryTooltip"]
                onClicked: Workbench.retryJob()
            }
            // The running job's speed and controls, while a job runs or waits.
            RowLayout {
                visible: block.status.showJobControls
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    objectName: "transferSpeed"
                    text: block.status.speedText
                    font.family: "Noto Sans Mono CJK SC"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.accent
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                SmallIconButton {
                    objectName: "pauseButton"
                    enabled: block.status.jobControlsEnabled
                    opacity: enabled ? 1 : 0.4
                    symbol: block.status.pauseSymbol
                    help: block.status.pauseHelp
                    onClicked: Jobs.togglePause()
                }
                SmallIconButton {
                    objectName: "stopButton"
                    enabled: block.status.jobControlsEnabled
                    opacity: enabled ? 1 : 0.4
                    symbol: "stop.fill"
                    help: block.texts["stopHelp"]
                    onClicked: Jobs.stop()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            StaticText {
                objectName: "stageCaption"
                text: block.status.stageCaption
                font.weight: Font.DemiBold
                color: Theme.muted
            }
            Item { Layout.fillWidth: true }
            StaticText {
                objectName: "stagePercent"
                text: block.status.stagePercent
                font.weight: Font.DemiBold
                font.family: "Noto Sans Mono CJK SC"
                color: Theme.accent
            }
        }

        // The stage bar: 6 high, centred in its frame of 8.
        Item {
            Layout.fillWidth: true
            implicitHeight: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 6
                radius: 3
                color: Theme.line
                Rectangle {
                    objectName: "stageBar"
                    width: parent.width * block.status.stageFraction
                    height: parent.height
                    radius: 3
                    color: Theme.accent
                }
            }
            Accessible.role: Accessible.ProgressBar
            Accessible.name: block.status.stageCaption + " " + block.status.stagePercent
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            StaticText {
                objectName: "transferStatusText"
                Layout.fillWidth: true
                text: block.status.statusText
                font.pixelSize: 10
                color: Theme.muted
                elide: Text.ElideMiddle
            }
            StaticText {
                objectName: "remainingText"
                visible: text.length > 0
                text: block.status.remainingText
                font.pixelSize: 10
                font.family: "Noto Sans Mono CJK SC"
                color: Theme.muted
            }
            StaticText {
                objectName: "countsText"
                visible: text.length > 0
                text: block.status.countsText
                font.pixelSize: 10
                font.family: "Noto Sans Mono CJK SC"
                color: Theme.muted
            }
        }

        RowLayout {
            objectName: "companionRow"
            Layout.fillWidth: true
            visible: block.status.showCompanion
            Text {
                Layout.fillWidth: true
                text: block.texts["companionOffer"]
                textFormat: Text.MarkdownText
                font.pixelSize: 12
                color: Theme.muted
                Accessible.role: Accessible.StaticText
                Accessible.name: block.texts["companionOfferPlain"]
            }
            ActionButton {
                id: companionButton
                objectName: "companionButton"
                text: block.texts["companionButtonPlain"]
                contentItem: Text {
                    text: block.texts["companionButton"]
                    textFormat: Text.MarkdownText
                    font.pixelSize: 12
                    color: companionButton.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: companionAlert.show(Workbench.openCompanion())
            }
        }
    }

    CompanionAlert { id: companionAlert }
}
