import QtQuick
import Quillmere.Views

// The version and feature notes.
PageScroll {
    id: page
    readonly property var texts: Shell.texts

    PageHeader {
        caption: page.texts["updatesCaption"]
        title: page.texts["updatesTitle"]
        subtitle: page.texts["updatesSubtitle"]
        ActionButton {
            text: page.texts["updatesToHelp"]
            onClicked: Store.page = Store.Help
        }
    }

    GuideCard {
        title: page.texts["currentVersionTitle"]
        symbol: Guide.currentVersionSymbol
        paragraphs: Guide.currentVersionParagraphs
    }

    StaticText {
        text: page.texts["featuresHeading"]
        font.pixelSize: 20
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
    }

    Repeater {
        model: Guide.featureCards
        GuideCard {
            required property var modelData
            title: modelData.title
            symbol: modelData.symbol
            paragraphs: modelData.paragraphs
        }
    }
}
