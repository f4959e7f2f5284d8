import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The logo, the product titles and three page links.
Item {
    implicitHeight: row.implicitHeight + 30 + 19
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 30
        anchors.bottomMargin: 19
        spacing: 12
        Image {
            Layout.preferredWidth: 46
            Layout.preferredHeight: 46
            source: Shell.brandImage
            sourceSize.width: 92
            sourceSize.height: 92
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: Shell.texts["logoName"]
        }
        ColumnLayout {
            spacing: 5
            RowLayout {
                spacing: 12
                StaticText {
                    Layout.alignment: Qt.AlignBaseline
                    text: Shell.texts["productLatin"]
                    font.pixelSize: 23
                    font.weight: Font.Bold
                }
                StaticText {
                    Layout.alignment: Qt.AlignBaseline
                    text: Shell.texts["productChinese"]
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1
                }
            }
            StaticText {
                text: Shell.texts["productCaption"]
                font.pixelSize: 9
                font.weight: Font.Medium
                font.letterSpacing: 2.2
                color: Theme.muted
            }
        }
        Item { Layout.fillWidth: true }
        RowLayout {
            spacing: 18
            Repeater {
                model: Shell.headerLinks
                TextButton {
                    required property var modelData
                    text: modelData.title
                    onClicked: Store.page = modelData.page
                }
            }
        }
    }
}
