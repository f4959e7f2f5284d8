import QtQuick
import QtQuick.Controls
import Quillmere.Views

// A text with a tooltip of its own while the pointer is over it.
Text {
    textFormat: Text.PlainText
    id: label
    property string hint
    readonly property bool pointed: hover.hovered
    HoverHandler { id: hover }
    ToolTip.visible: pointed && hint.length > 0
    ToolTip.text: hint
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.description: hint
}
