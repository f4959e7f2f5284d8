import QtQuick
import Quillmere.Views

// A text that screen readers read as it shows.
Text {
    textFormat: Text.PlainText
    color: Theme.text
    font.pixelSize: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
