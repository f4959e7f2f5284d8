import QtQuick
import Quillmere.Views

// The dashed rounded outline over the whole window while files hover over it.
DashedOutline {
    color: Theme.accent
    lineWidth: 3
    radius: 10
    dash: 10
    inset: 6 + 1.5
}
