import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// A numbered section heading.
RowLayout {
    id: root
    property string number
    property string title
    spacing: 9
    Text {
        textFormat: Text.PlainText
        text: root.number
        font.family: "Noto Sans Mono CJK SC"
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Theme.accent
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        textFormat: Text.PlainText
        text: root.title
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
