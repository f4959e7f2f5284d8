import QtQuick
import Quillmere.Views

// A read-only paragraph whose text can be selected and copied.
TextEdit {
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    color: Theme.muted
    selectionColor: Theme.accent
    selectedTextColor: Theme.onAccent
    font.pixelSize: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
