import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A window of the application in the theme's colours: its background, its font, and the
// controls' palette taken from the theme's roles (the widgets get the same palette from C++).
ApplicationWindow {
    color: Theme.background
    font.family: Theme.uiFont
    font.pixelSize: 13
    palette.window: Theme.background
    palette.windowText: Theme.text
    palette.base: Theme.panel
    palette.alternateBase: Theme.raised
    palette.text: Theme.text
    palette.button: Theme.raised
    palette.buttonText: Theme.text
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.onAccent
    palette.placeholderText: Theme.muted
    palette.toolTipBase: Theme.panel
    palette.toolTipText: Theme.text
    palette.light: Theme.panel
    palette.midlight: Theme.raised
    palette.mid: Theme.line
    palette.dark: Theme.line
    palette.shadow: Theme.line
}
