import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The window's frame: header, sidebar, the current page and the footer; the whole window
// takes dropped files and folders.
Rectangle {
    id: workspace
    color: Theme.background

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        WindowHeader { Layout.fillWidth: true }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Sidebar {
                Layout.preferredWidth: 226
                Layout.fillHeight: true
            }
            Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.line }
            Loader {
                id: pageArea
                objectName: "pageArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: {
                    switch (Store.page) {
                    case Store.Settings: return preferencesPage
                    case Store.Help: return helpPage
                    case Store.Updates: return updatesPage
                    case Store.Ingest: return ingestPage
                    case Store.Queue: return queuePage
                    case Store.History: return historyPage
                    case Store.Workflow: return workflowPage
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        WindowFooter { Layout.fillWidth: true }
    }

    Component { id: preferencesPage; PreferencesPage {} }
    Component { id: helpPage; HelpPage {} }
    Component { id: updatesPage; UpdatesPage {} }
    Component { id: ingestPage; IngestWorkbench {} }
    Component { id: queuePage; QueuePage {} }
    Component { id: historyPage; HistoryPage {} }
    Component { id: workflowPage; WorkflowPage {} }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => {
            drag.accepted = Shell.acceptsDrop(drag.urls)
            Store.dropActive = drag.accepted
        }
        onExited: Store.dropActive = false
        onDropped: drop => {
            Store.dropActive = false
            if (Shell.drop(drop.urls))
                drop.acceptProposedAction()
        }
    }

    DropOutline {
        anchors.fill: parent
        visible: Store.dropActive
    }
}
