import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The left column: the navigation rows, then the place of the source list.
Rectangle {
    color: Theme.sidebar
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Eyebrow {
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            Layout.topMargin: 26
            Layout.bottomMargin: 13
            text: Shell.texts["workspaceCaption"]
        }
        Repeater {
            model: Shell.navigationRows
            NavigationRow {
                required property var modelData
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                text: modelData.title
                symbol: modelData.symbol
                page: modelData.page
                shortcut: modelData.shortcut
            }
        }
        SourceList {
            objectName: "sourceColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
