import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// One entry of the history page: outcome, source, detail, summary with the export menu and
// "载入重试", and the destinations. Everything shown comes from the row's roles.
Panel {
    id: row
    required property var model
    required property int index
    readonly property var texts: HistoryView.texts
    objectName: "historyRow-" + model.id

    ColumnLayout {
        width: parent.width
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SymbolText {
                objectName: "outcomeIcon"
                symbol: row.model.iconName
                color: Theme.roleColor(row.model.iconColor)
                font.pixelSize: 18
            }
            StaticText {
                text: row.model.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideMiddle
                Layout.maximumWidth: 360
            }
            StaticText {
                objectName: "outcomeStatus"
                text: row.model.status
                font.pixelSize: 10
                color: Theme.roleColor(row.model.statusColor)
            }
            Item { Layout.fillWidth: true }
            StaticText {
                text: row.model.dateText
                font.family: "Noto Sans Mono CJK SC"
                font.pixelSize: 11
                color: Theme.muted
            }
        }

        SelectableText {
            Layout.fillWidth: true
            text: row.model.source
            font.family: "Noto Sans Mono CJK SC"
            font.pixelSize: 10
        }

        // Present also when empty.
        SelectableText {
            objectName: "detail"
            Layout.fillWidth: true
            text: row.model.detail
            color: Theme.text
            font.pixelSize: 11
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            StaticText {
                objectName: "summary"
                text: row.model.summary
                font.pixelSize: 10
                color: Theme.muted
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                id: exportButton
                objectName: "exportButton"
                visible: row.model.exports.length > 0
                text: row.texts["exportMenu"]
                font.pixelSize: 11
                onClicked: exportMenu.popup(exportButton, 0, exportButton.height)
                FittedMenu {
                    id: exportMenu
                    objectName: "exportMenu"
                    title: exportButton.text
                    Repeater {
                        // Each item carries its entry, for the delegate's action.
                        model: row.model.exports.map(item => ({ label: item.label, format: item.format, entry: row.model.id }))
                        MenuItem {
                            required property var modelData
                            text: modelData.label
                            onTriggered: HistoryView.exportItem(modelData.entry, modelData.format)
                            Accessible.role: Accessible.MenuItem
                            Accessible.name: text
                            Accessible.onPressAction: if (enabled) triggered()
                        }
                    }
                    MenuSeparator {}
                    // Disabled for a report path the model does not keep: it would open nothing.
                    MenuItem {
                        objectName: "openReportFolderItem"
                        enabled: row.model.reportFolderEnabled
                        text: row.texts["openReportFolder"]
                        onTriggered: if (enabled) HistoryView.openReportFolder(row.model.id)
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: text
                        Accessible.onPressAction: if (enabled) triggered()
                    }
                }
            }
            ActionButton {
                objectName: "retryEntryButton"
                enabled: row.model.retryEnabled
                text: row.texts["retryEntry"]
                font.pixelSize: 11
                onClicked: if (enabled) HistoryView.retry(row.model.id)
            }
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
    }
}
