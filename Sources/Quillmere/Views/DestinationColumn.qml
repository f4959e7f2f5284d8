import QtQuick
import Quillmere.Views

// The destination column beside the ingest page, with the start and queue bar at its foot.
Rectangle {
    color: Theme.background
}
