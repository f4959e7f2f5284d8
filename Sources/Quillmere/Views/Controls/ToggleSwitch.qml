import QtQuick
import QtQuick.Controls

// A labelled switch.
Switch {
    id: control
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.onPressAction: press()
    Accessible.onToggleAction: press()
    // What a click does, for assistive technology.
    function press() {
        if (!enabled)
            return
        if (checkable) {
            toggle()
            toggled()
        }
        clicked()
    }
}
