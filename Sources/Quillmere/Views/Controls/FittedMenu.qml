import QtQuick
import QtQuick.Controls

// A menu as wide as its widest item with its padding (and never narrower than the style's
// own width), so no item's text is cut.
Menu {
    id: menu
    width: {
        let widest = 0
        let padding = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (!item || !item.contentItem)
                continue
            widest = Math.max(widest, item.contentItem.implicitWidth)
            padding = Math.max(padding, item.leftPadding + item.rightPadding)
        }
        return Math.max(implicitWidth, widest + padding + leftPadding + rightPadding)
    }
}
