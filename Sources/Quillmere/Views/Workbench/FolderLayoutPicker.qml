import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The folder layout menu: its button names the current layout; the four ready-made layouts,
// then the way out to the workflow page for a template of one's own. Needs nothing from its
// place: it reads and writes the settings through Workbench.
AbstractButton {
    id: picker
    text: Workbench.layoutButtonTitle
    hoverEnabled: true
    padding: 2
    font.pixelSize: 11
    onClicked: menu.opened ? menu.close() : menu.open()
    contentItem: RowLayout {
        spacing: 6
        SymbolText {
            symbol: "folder.badge.gearshape"
            font.pixelSize: 14
            color: Theme.accent
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: picker.text
            font: picker.font
            color: Theme.text
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            text: "\u25BE"
            font.pixelSize: 10
            color: Theme.muted
        }
    }
    background: Item {}
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: text
    Accessible.onPressAction: if (picker.enabled) picker.clicked()

    FittedMenu {
        id: menu
        objectName: "folderLayoutMenu"
        y: picker.height
        font.pixelSize: 11
        Instantiator {
            model: Workbench.layouts
            delegate: MenuItem {
                required property var modelData
                required property int index
                text: modelData.menuItem
                onTriggered: Workbench.chooseLayout(index)
                Accessible.name: text
                Accessible.onPressAction: if (enabled) triggered()
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        MenuItem {
            text: Workbench.destinationTexts["layoutCustomItem"]
            onTriggered: Workbench.chooseCustomLayout()
            Accessible.name: text
            Accessible.onPressAction: if (enabled) triggered()
        }
    }
}
