import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quillmere.Views

// The ingest page's centre column: the source header, the scan metrics, the file section with
// its search and category chips, the file list or the empty state, the message banner and the
// live transfer status at its foot.
ColumnLayout {
    id: page
    // In a short window the header, metrics, section title, the list's column header and
    // footer and the transfer status draw closer together, so the file list keeps room for
    // several rows, four at least at 900 high after a job. Read from the window, not from the page's own
    // height: the layout that sizes the page would not see margins change while it runs.
    readonly property bool compact: Window.height < 960
    spacing: 0

    IngestHeaderBar {
        Layout.fillWidth: true
        Layout.leftMargin: 26
        Layout.rightMargin: 26
        Layout.topMargin: page.compact ? 16 : 29
        Layout.bottomMargin: page.compact ? 14 : 25
    }

    Rectangle {
        objectName: "metricsStrip"
        Layout.fillWidth: true
        readonly property real padding: page.compact ? 7 : 19
        implicitHeight: metricRow.implicitHeight + 2 * padding
        color: Qt.alpha(Theme.panel, 0.65)
        RowLayout {
            id: metricRow
            anchors.fill: parent
            anchors.topMargin: parent.padding
            anchors.bottomMargin: parent.padding
            spacing: 0
            Repeater {
                model: Workbench.metrics
                RowLayout {
                    id: metricCell
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 0
                    Rectangle {
                        visible: metricCell.index > 0
                        implicitWidth: 1
                        implicitHeight: 43
                        color: Theme.line
                    }
                    MetricTile {
                        objectName: "metric" + metricCell.index
                        Layout.fillWidth: true
                        Layout.leftMargin: 26
                        title: metricCell.modelData.title
                        value: metricCell.modelData.value
                        caption: metricCell.modelData.caption
                    }
                }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.line
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 26
        Layout.rightMargin: 26
        Layout.topMargin: page.compact ? 13 : 24
        Layout.bottomMargin: page.compact ? 10 : 15
        spacing: 8
        SectionTitle {
            number: Workbench.texts["sectionNumber"]
            title: Workbench.texts["sectionTitle"]
        }
        Item { Layout.fillWidth: true }
        SymbolText {
            symbol: "magnifyingglass"
            font.pixelSize: 15
        }
        SmallIconButton {
            objectName: "filterButton"
            symbol: "line.3.horizontal.decrease.circle"
            tint: Theme.accent
            help: Workbench.texts["filterHelp"]
            onClicked: Store.page = Store.Workflow
        }
        TextField {
            id: searchField
            objectName: "searchField"
            Layout.preferredWidth: 115
            placeholderText: Workbench.texts["searchPlaceholder"]
            font.pixelSize: 11
            text: Store.search
            onTextEdited: Store.search = text
            Accessible.name: placeholderText
        }
    }

    CategoryChipRow {
        Layout.fillWidth: true
        Layout.leftMargin: 26
        Layout.rightMargin: 26
        Layout.bottomMargin: page.compact ? 10 : 16
    }

    IngestEmptyPanel {
        objectName: "emptyState"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: !Workbench.showsFileList
    }

    ColumnLayout {
        objectName: "fileSection"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: Workbench.showsFileList
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: columnHeader.implicitHeight + (page.compact ? 10 : 18)
            color: Qt.alpha(Theme.panel, 0.45)
            RowLayout {
                id: columnHeader
                anchors.fill: parent
                anchors.leftMargin: 26
                anchors.rightMargin: 26
                spacing: 0
                component ColumnTitle: Text {
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Theme.muted
                }
                ColumnTitle { text: Workbench.texts["columnName"] }
                Item { Layout.fillWidth: true }
                ColumnTitle { Layout.preferredWidth: 66; text: Workbench.texts["columnType"] }
                ColumnTitle {
                    Layout.preferredWidth: 72
                    horizontalAlignment: Text.AlignRight
                    text: Workbench.texts["columnSize"]
                }
            }
        }

        ListView {
            id: fileList
            objectName: "fileList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: Store.visibleFiles
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: FileRow { width: ListView.view.width }
        }

        Rectangle {
            objectName: "fileFooter"
            Layout.fillWidth: true
            implicitHeight: Math.max(footerRow.implicitHeight, 28) + (page.compact ? 8 : 18)
            color: Qt.alpha(Theme.panel, 0.4)
            RowLayout {
                id: footerRow
                readonly property var preview: Store.selectedPreview
                readonly property bool hasPreview: preview !== undefined && preview !== null
                anchors.fill: parent
                anchors.leftMargin: 21
                anchors.rightMargin: 21
                spacing: 6
                StaticText {
                    objectName: "fileMetadata"
                    Layout.fillWidth: true
                    text: Store.metadata
                    font.pixelSize: 10
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                SmallIconButton {
                    objectName: "quickLook"
                    visible: footerRow.hasPreview
                    symbol: "eye"
                    help: Workbench.texts["quickLookHelp"]
                    onClicked: Preview.show(footerRow.preview.path, footerRow.preview.category)
                }
                SmallIconButton {
                    objectName: "revealFile"
                    visible: footerRow.hasPreview
                    symbol: "folder"
                    help: Workbench.texts["revealFileHelp"]
                    onClicked: Shell.reveal(footerRow.preview.path)
                }
            }
        }
    }

    // Always laid out, so the banner knows its width before it shows and the page is laid
    // out once, at the banner's true height, when a message arrives.
    Item {
        id: bannerSlot
        readonly property bool shown: Store.message.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: 22
        Layout.rightMargin: 22
        Layout.bottomMargin: shown ? 12 : 0
        Layout.topMargin: shown ? 8 : 0
        implicitHeight: shown ? banner.implicitHeight : 0
        MessageBanner {
            id: banner
            objectName: "messageBanner"
            width: bannerSlot.width
            visible: bannerSlot.shown
        }
    }

    // Pads itself and draws its own background.
    TransferStatusBlock {
        Layout.fillWidth: true
        compact: page.compact
    }
}
