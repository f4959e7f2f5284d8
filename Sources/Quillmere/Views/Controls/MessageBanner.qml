import QtQuick
import Quillmere.Views

// The model's message line, with the icon of how the last job ended and a close button.
// Anchored rather than laid out: its height follows the wrapped text as soon as its width is
// known, so the page that holds it never lays it out at a stale height.
Rectangle {
    id: banner
    readonly property var icon: Workbench.bannerIcon
    implicitHeight: Math.max(bannerText.implicitHeight, closeButton.implicitHeight) + 28
    color: Theme.panel
    radius: 6
    SymbolText {
        id: bannerIcon
        objectName: "bannerIcon"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.topMargin: 14
        symbol: banner.icon.symbol
        font.pixelSize: 16
        color: banner.icon.accent ? Theme.accent : Theme.caution
    }
    SelectableText {
        id: bannerText
        objectName: "bannerText"
        anchors.left: bannerIcon.right
        anchors.right: closeButton.left
        anchors.top: parent.top
        anchors.leftMargin: 9
        anchors.rightMargin: 9
        anchors.topMargin: 14
        text: Store.message
        font.pixelSize: 11
        color: Theme.text
    }
    SmallIconButton {
        id: closeButton
        objectName: "closeBanner"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 14
        anchors.topMargin: 14
        implicitWidth: 22
        implicitHeight: 22
        symbol: "xmark"
        symbolSize: 14
        help: Workbench.texts["closeBannerHelp"]
        onClicked: Store.message = ""
    }
}
