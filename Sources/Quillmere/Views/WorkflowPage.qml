import QtQuick
import Quillmere.Views

PendingPage {
    title: Shell.pageTitle(Store.Workflow)
}
