import QtQuick
import QtQuick.Controls

// An ordinary push button of the pages.
Button {
    id: control
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (control.enabled) control.clicked()
}
