import QtQuick
import Quillmere.Views

// A page whose content comes with a later part of the window: its name only.
Item {
    property string title
    StaticText {
        anchors.centerIn: parent
        text: parent.title
        color: Theme.muted
        font.pixelSize: 14
    }
}
