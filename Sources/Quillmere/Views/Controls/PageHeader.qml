import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The header of a scrolling page: caption, title and subtitle, then its buttons at the right.
RowLayout {
    id: header
    property string caption
    property string title
    property string subtitle
    default property alias buttons: buttonRow.data
    Layout.fillWidth: true
    Layout.topMargin: 29
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        spacing: 10
        Eyebrow { text: header.caption }
        StaticText {
            text: header.title
            font.pixelSize: 28
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        StaticText {
            text: header.subtitle
            color: Theme.muted
        }
    }
    Item { Layout.fillWidth: true }
    RowLayout {
        id: buttonRow
        Layout.alignment: Qt.AlignTop
        spacing: 10
    }
}
