import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The ingest page's centre column; the live transfer status at its foot.
ColumnLayout {
    spacing: 0
    PendingPage {
        Layout.fillWidth: true
        Layout.fillHeight: true
        title: Shell.pageTitle(Store.Ingest)
    }
    TransferStatusBlock { Layout.fillWidth: true }
}
