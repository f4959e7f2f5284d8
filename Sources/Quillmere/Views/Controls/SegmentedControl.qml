import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// A segmented picker: one checkable button per choice ({value, label}) in an exclusive group.
// `current` is the stored value; a press reports `chosen` and the buttons then show whatever
// is stored, so a refused choice springs back.
RowLayout {
    id: control
    property string title
    property var model: []
    property string current
    signal chosen(string value)
    spacing: 0
    Accessible.role: Accessible.PageTabList
    Accessible.name: title

    ButtonGroup {
        id: group
        exclusive: true
        onClicked: button => {
            control.chosen(button.value)
            control.sync()
        }
    }

    Repeater {
        id: segments
        model: StableRows { rows: control.model }
        onItemAdded: (index, item) => {
            group.addButton(item)
            control.sync()
        }
        AbstractButton {
            id: segment
            required property var modelData
            readonly property string value: modelData.value
            Layout.fillWidth: true
            text: modelData.label
            checkable: true
            padding: 6
            contentItem: Text {
                textFormat: Text.PlainText
                text: segment.text
                font.pixelSize: 12
                font.weight: segment.checked ? Font.DemiBold : Font.Normal
                color: segment.checked ? Theme.onAccent : Theme.text
                horizontalAlignment: Text.AlignHCenter
            }
            background: Rectangle {
                radius: 6
                color: segment.checked ? Theme.accent : Theme.raised
                border.color: Theme.line
                border.width: 1
            }
            Accessible.role: Accessible.RadioButton
            Accessible.name: text
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onPressAction: if (segment.enabled) segment.clicked()
        }
    }

    function sync() {
        for (let i = 0; i < segments.count; ++i) {
            const segment = segments.itemAt(i)
            if (segment)
                segment.checked = segment.value === control.current
        }
    }
    onCurrentChanged: sync()
    Component.onCompleted: sync()
}
