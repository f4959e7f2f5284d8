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
        model: control.model
        onItemAdded: (index, item) => {
            group.addButton(item)
            control.sync()
        }
        ActionButton {
            required property var modelData
            readonly property string value: modelData.value
            Layout.fillWidth: true
            text: modelData.label
            checkable: true
            Accessible.role: Accessible.RadioButton
            Accessible.checkable: true
            Accessible.checked: checked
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
