import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The quick-look window: one file at a time, replaced by each file shown; a picture scaled to
// the window, or the file's media information and a button that opens it with the default
// application. Closing it (Esc or Ctrl+W too) forgets the file.
ThemedWindow {
    id: previewWindow
    objectName: "previewWindow"
    readonly property string fileName: Preview.path.substring(Preview.path.lastIndexOf("/") + 1)
    width: 760
    height: 560
    minimumWidth: 360
    minimumHeight: 280
    title: Workbench.texts["previewTitle"] + " · " + fileName
    visible: Preview.state !== Preview.Empty
    onClosing: Preview.clear()

    Shortcut {
        sequences: ["Esc", "Ctrl+W"]
        context: Qt.WindowShortcut
        onActivated: previewWindow.close()
    }

    // Each newly shown file brings the window to the front.
    onFileNameChanged: {
        if (visible) {
            raise()
            requestActivate()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            PreviewImage {
                objectName: "previewImage"
                anchors.fill: parent
                anchors.margins: 16
                loader: Preview
                visible: Preview.state === Preview.Picture
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: Preview.state === Preview.Loading
                visible: running
                Accessible.name: Workbench.texts["previewLoading"]
            }
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 48)
                visible: Preview.state === Preview.NoPicture || Preview.state === Preview.Failed
                spacing: 10
                SymbolText {
                    Layout.alignment: Qt.AlignHCenter
                    symbol: "doc"
                    font.pixelSize: 48
                }
                StaticText {
                    Layout.alignment: Qt.AlignHCenter
                    text: previewWindow.fileName
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
                StaticText {
                    objectName: "previewInformation"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 520
                    text: Preview.state === Preview.Failed ? Workbench.texts["previewFailed"]
                                                           : (Store.selectedFile === Preview.path ? Store.metadata : "")
                    font.pixelSize: 11
                    color: Theme.muted
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 10
            StaticText {
                Layout.fillWidth: true
                text: previewWindow.fileName
                font.pixelSize: 11
                color: Theme.muted
                elide: Text.ElideMiddle
            }
            ActionButton {
                objectName: "openWithDefault"
                text: Workbench.texts["openWithDefault"]
                font.family: Theme.uiFont
                font.pixelSize: 12
                topPadding: 7
                bottomPadding: 7
                leftPadding: 14
                rightPadding: 14
                onClicked: Preview.openWithDefaultApplication()
            }
        }
    }
}
