import QtQuick
import Quillmere.Views

// The sidebar's source list below the navigation rows.
Item {
}
