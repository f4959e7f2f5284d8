import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The alert of the companion hand-off: the companion is not installed (with or without a
// download address), or it could not be started. `show` takes what Workbench.openCompanion()
// answered.
Dialog {
    id: alert
    objectName: "companionAlert"
    property var answer: ({})
    readonly property var buttons: answer.kind === "launchFailed" ? [Workbench.destinationTexts["alertOk"]]
                                                                  : (answer.buttons || [])
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 380
    padding: 20
    closePolicy: Popup.CloseOnEscape

    function show(value) {
        if (value.kind === "launched")
            return
        answer = value
        open()
    }

    // The first button of the download form opens the address; every button closes.
    function choose(index) {
        const address = answer.downloadAddress || ""
        if (index === 0 && address.length > 0)
            Qt.openUrlExternally(address)
        close()
    }

    background: Rectangle {
        radius: 10
        color: Theme.raised
        border.color: Theme.line
        border.width: 1
    }
    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        StaticText {
            objectName: "companionAlertMessage"
            Layout.fillWidth: true
            text: alert.answer.kind === "launchFailed" ? alert.answer.error : (alert.answer.message || "")
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        StaticText {
            objectName: "companionAlertInformative"
            Layout.fillWidth: true
            visible: text.length > 0
            text: alert.answer.kind === "launchFailed" ? "" : (alert.answer.informative || "")
            color: Theme.muted
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            ActionButton {
                objectName: "companionAlertFirst"
                text: alert.buttons.length > 0 ? alert.buttons[0] : ""
                highlighted: true
                onClicked: alert.choose(0)
            }
            ActionButton {
                objectName: "companionAlertSecond"
                visible: alert.buttons.length > 1
                text: alert.buttons.length > 1 ? alert.buttons[1] : ""
                onClicked: alert.choose(1)
            }
        }
    }
}
