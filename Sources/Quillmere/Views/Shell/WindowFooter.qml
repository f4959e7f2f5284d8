import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The one-line footer: maker, version link, counts and the keep-awake note.
Rectangle {
    implicitHeight: 32
    color: Theme.sidebar
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 7
        SymbolText { symbol: "internaldrive"; font.pixelSize: 12 }
        StaticText { text: Shell.texts["maker"]; font.pixelSize: 10; color: Theme.muted }
        StaticText { text: "·"; font.pixelSize: 10; color: Theme.muted }
        TextButton {
            text: Shell.versionLink
            help: Shell.texts["versionLinkHelp"]
            pixelSize: 10
            onClicked: Store.page = Store.Updates
        }
        Item { Layout.fillWidth: true }
        StaticText { objectName: "sourceCount"; text: Shell.sourceCount; font.pixelSize: 10; color: Theme.muted }
        StaticText {
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            text: "/"
            font.pixelSize: 10
            color: Theme.muted
        }
        StaticText { objectName: "targetCount"; text: Shell.targetCount; font.pixelSize: 10; color: Theme.muted }
        StaticText {
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            visible: Store.busy
            text: "/"
            font.pixelSize: 10
            color: Theme.muted
        }
        StaticText {
            objectName: "keepAwake"
            visible: Store.busy
            text: Shell.texts["keepAwake"]
            font.pixelSize: 10
            color: Theme.accent
        }
    }
}
