import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// One titled card of the help and version pages: symbol and title, then its paragraphs and
// any further content.
Panel {
    id: card
    property string title
    property string symbol
    property var paragraphs: []
    property Component extraContent: null
    Layout.fillWidth: true
    ColumnLayout {
        width: parent.width
        spacing: 12
        SymbolLabel {
            symbol: card.symbol
            title: card.title
            pixelSize: 15
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 9
            Repeater {
                model: card.paragraphs
                SelectableText {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                }
            }
            Loader {
                Layout.fillWidth: true
                active: card.extraContent !== null
                sourceComponent: card.extraContent
            }
        }
    }
}
