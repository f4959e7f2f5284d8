import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The scrolling column every information page sits in.
ScrollView {
    id: scroll
    default property alias content: column.data
    property int columnSpacing: 24
    clip: true
    contentWidth: availableWidth
    contentHeight: column.implicitHeight + 32
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
    ColumnLayout {
        id: column
        x: 32
        width: scroll.availableWidth - 64
        spacing: scroll.columnSpacing
    }
}
