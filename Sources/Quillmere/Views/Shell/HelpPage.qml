import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The help guide: thirteen cards, the last with the shortcuts and the state folder.
PageScroll {
    id: page
    readonly property var texts: Shell.texts

    PageHeader {
        caption: page.texts["helpCaption"]
        title: page.texts["helpTitle"]
        subtitle: page.texts["helpSubtitle"]
        ActionButton {
            text: page.texts["helpToUpdates"]
            onClicked: Store.page = Store.Updates
        }
        ActionButton {
            text: page.texts["helpToIngest"]
            onClicked: Store.page = Store.Ingest
        }
    }

    Repeater {
        model: Guide.helpCards
        GuideCard {
            required property var modelData
            title: modelData.title
            symbol: modelData.symbol
            paragraphs: modelData.paragraphs
        }
    }

    GuideCard {
        title: Guide.shortcutCardTitle
        symbol: Guide.shortcutCardSymbol
        paragraphs: [Guide.shortcutText, Shell.stateFolderNote]
        extraContent: Component {
            RowLayout {
                ActionButton {
                    text: Shell.texts["revealRecords"]
                    onClicked: Shell.revealStateFolder()
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
