import QtQuick
import QtQuick.Controls

// A drop-down of names; `chosen` reports the user's pick.
ComboBox {
    id: control
    property string title
    property string current
    signal chosen(string name)
    currentIndex: Math.max(0, model.indexOf(current))
    onActivated: index => control.chosen(model[index])
    Accessible.role: Accessible.ComboBox
    Accessible.name: title
}
