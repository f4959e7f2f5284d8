import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The ingest page's header: the selected source (or the slogans), its device line, and the
// scan spinner or the rescan button on the right.
RowLayout {
    id: bar
    readonly property var header: Workbench.header
    spacing: 12

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 9
        Eyebrow { text: Workbench.texts["eyebrow"] }
        StaticText {
            objectName: "ingestTitle"
            Layout.fillWidth: true
            text: bar.header.title
            font.pixelSize: 29
            font.weight: Font.DemiBold
            font.letterSpacing: -0.7
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
        }
        StaticText {
            objectName: "ingestSubtitle"
            Layout.fillWidth: true
            text: bar.header.subtitle
            font.pixelSize: 11
            color: Theme.muted
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        RowLayout {
            objectName: "ingestDeviceLine"
            Layout.fillWidth: true
            visible: bar.header.showDeviceLine
            spacing: 6
            HoverHandler { id: deviceHover }
            ToolTip.visible: deviceHover.hovered
            ToolTip.text: bar.header.deviceTooltip
            SymbolText {
                Layout.alignment: Qt.AlignTop
                symbol: "camera"
                font.pixelSize: 15
                color: Theme.accent
            }
            StaticText {
                objectName: "ingestDeviceText"
                Layout.fillWidth: true
                text: bar.header.deviceText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.accent
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.description: bar.header.deviceTooltip
            }
        }
    }

    BusyIndicator {
        objectName: "scanSpinner"
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 26
        Layout.preferredWidth: 22
        Layout.preferredHeight: 22
        visible: bar.header.showSpinner
        running: visible
        Accessible.name: Workbench.texts["scanningName"]
    }
    SmallIconButton {
        objectName: "rescan"
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 20
        visible: bar.header.showRescan
        enabled: bar.header.rescanEnabled
        symbol: "arrow.clockwise"
        help: Workbench.texts["rescanHelp"]
        onClicked: Store.scan()
    }
}
