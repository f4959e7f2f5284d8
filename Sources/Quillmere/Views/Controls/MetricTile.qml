import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// One scan metric: its title, the value in the monospaced design, its caption.
ColumnLayout {
    id: tile
    property string title
    property string value
    property string caption
    spacing: 7
    StaticText {
        text: tile.title
        font.pixelSize: 10
        color: Theme.muted
    }
    StaticText {
        objectName: "metricValue"
        text: tile.value
        font.family: "Noto Sans Mono CJK SC"
        font.pixelSize: 23
        font.weight: Font.Medium
        font.letterSpacing: -0.7
    }
    StaticText {
        text: tile.caption
        font.pixelSize: 9
        color: Theme.muted
    }
}
