import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// A title with its symbol in front.
RowLayout {
    id: root
    property string symbol
    property string title
    property int pixelSize: 14
    spacing: 8
    SymbolText {
        symbol: root.symbol
        font.pixelSize: root.pixelSize + 3
        color: Theme.text
    }
    StaticText {
        text: root.title
        font.pixelSize: root.pixelSize
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
    }
}
