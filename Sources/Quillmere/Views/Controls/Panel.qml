import QtQuick
import QtQuick.Controls
import Quillmere.Views

// The framed panel: content padded 18 on a rounded, outlined fill.
Pane {
    padding: 18
    background: Rectangle {
        radius: 10
        color: Theme.panel
        border.color: Theme.line
        border.width: 1
    }
}
