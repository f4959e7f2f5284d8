import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The model's message line, with the icon of how the last job ended and a close button.
Rectangle {
    id: banner
    readonly property var icon: Workbench.bannerIcon
    implicitHeight: content.implicitHeight + 28
    color: Theme.panel
    radius: 6
    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 9
        SymbolText {
            objectName: "bannerIcon"
            Layout.alignment: Qt.AlignTop
            symbol: banner.icon.symbol
            font.pixelSize: 16
            color: banner.icon.accent ? Theme.accent : Theme.caution
        }
        SelectableText {
            objectName: "bannerText"
            Layout.fillWidth: true
            text: Store.message
            font.pixelSize: 11
            color: Theme.text
        }
        SmallIconButton {
            objectName: "closeBanner"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 22
            implicitHeight: 22
            symbol: "xmark"
            symbolSize: 14
            help: Workbench.texts["closeBannerHelp"]
            onClicked: Store.message = ""
        }
    }
}
