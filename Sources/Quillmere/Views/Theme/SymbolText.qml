import QtQuick
import Quillmere.Views

// One symbol of the icon font, by its system symbol name.
Text {
    textFormat: Text.PlainText
    property string symbol
    text: Symbols.glyph(symbol)
    font.family: Theme.symbolFont
    font.pixelSize: 16
    color: Theme.muted
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
