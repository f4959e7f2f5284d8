import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The ingest page and, on its right, the destination column at its fixed width.
RowLayout {
    spacing: 0
    IngestPage {
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
    Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.line }
    DestinationColumn {
        Layout.preferredWidth: 350
        Layout.fillHeight: true
    }
}
