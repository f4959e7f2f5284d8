import QtQuick
import Quillmere.Views

// The folder layout picker of the destination column and the workflow page.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
