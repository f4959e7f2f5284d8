import QtQuick
import Quillmere.Views

// A small monospaced caption over a group.
Text {
    textFormat: Text.PlainText
    font.family: "Noto Sans Mono CJK SC"
    font.pixelSize: 10
    font.weight: Font.DemiBold
    font.letterSpacing: 1.8
    color: Theme.muted
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
