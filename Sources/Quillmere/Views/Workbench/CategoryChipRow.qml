import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The category chips in their fixed order; a chip sets the model's filter to its name.
Flickable {
    id: strip
    implicitHeight: chips.implicitHeight
    contentWidth: chips.implicitWidth
    contentHeight: chips.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    Row {
        id: chips
        spacing: 6
        Repeater {
            model: StableRows { rows: Workbench.chips }
            AbstractButton {
                id: chip
                required property var modelData
                objectName: "chip-" + modelData.name
                text: modelData.name
                leftPadding: 10
                rightPadding: 10
                topPadding: 6
                bottomPadding: 6
                hoverEnabled: true
                onClicked: Store.filter = modelData.name
                contentItem: RowLayout {
                    spacing: 5
                    Text {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignBaseline
                        text: chip.text
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: chip.modelData.selected ? Theme.accent : Theme.muted
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignBaseline
                        visible: text.length > 0
                        text: chip.modelData.countText
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: Theme.muted
                    }
                }
                background: Rectangle {
                    radius: 5
                    color: chip.modelData.selected ? Qt.alpha(Theme.accent, 0.1) : Theme.panel
                    border.width: chip.hovered && !chip.modelData.selected ? 1 : 0
                    border.color: Theme.line
                }
                Accessible.role: Accessible.Button
                Accessible.name: modelData.countText.length > 0 ? text + " " + modelData.countText : text
                Accessible.checkable: true
                Accessible.checked: modelData.selected
                Accessible.onPressAction: if (chip.enabled) chip.clicked()
            }
        }
    }
}
