import QtQuick
import Quillmere.Views

// The live transfer status at the foot of the ingest page.
Item {
    implicitHeight: 0
}
