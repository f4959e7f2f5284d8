import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// A date and time field: it shows `displayText` and opens a popup with a month grid and hour
// and minute spin boxes. Each choice reports `picked` with the whole date at once; `value` is
// what the field shows (the owner binds it to the stored date).
TextField {
    id: field
    property string title
    property var value: new Date()
    property string displayText
    // The popup's own texts: previous and next month, hour and minute.
    property var texts: ({})
    signal picked(date value)

    readOnly: true
    text: displayText
    font.pixelSize: 11
    implicitWidth: 220
    Accessible.role: Accessible.EditableText
    Accessible.name: title
    Accessible.description: displayText
    Accessible.onPressAction: if (field.enabled) field.openPicker()

    TapHandler { onTapped: field.openPicker() }
    Keys.onReturnPressed: field.openPicker()
    Keys.onSpacePressed: field.openPicker()

    function openPicker() {
        grid.month = value.getMonth()
        grid.year = value.getFullYear()
        hours.value = value.getHours()
        minutes.value = value.getMinutes()
        popup.open()
    }

    // The chosen day at the chosen time, in local time.
    function pick(year, month, day, hour, minute) {
        field.picked(new Date(year, month, day, hour, minute))
    }

    function shiftMonth(step) {
        let month = grid.month + step
        let year = grid.year
        if (month < 0) { month = 11; --year }
        if (month > 11) { month = 0; ++year }
        grid.month = month
        grid.year = year
    }

    Popup {
        id: popup
        objectName: "dateTimePopup"
        y: field.height + 4
        padding: 12
        modal: false
        focus: true
        background: Rectangle {
            radius: 8
            color: Theme.panel
            border.color: Theme.line
        }
        ColumnLayout {
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                SmallIconButton {
                    symbol: "chevron.left"
                    help: field.texts["previousMonth"] ?? ""
                    onClicked: field.shiftMonth(-1)
                }
                StaticText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: grid.title
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                SmallIconButton {
                    symbol: "chevron.right"
                    help: field.texts["nextMonth"] ?? ""
                    onClicked: field.shiftMonth(1)
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
                delegate: Text {
                    required property string shortName
                    text: shortName
                    font.pixelSize: 10
                    color: Theme.muted
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            MonthGrid {
                id: grid
                objectName: "dateTimeGrid"
                Layout.fillWidth: true
                implicitWidth: 240
                // A day cell reaches the field, the grid and the spin boxes by id.
                // qmllint disable unqualified
                delegate: AbstractButton {
                    id: dayCell
                    required property int day
                    required property int month
                    required property int year
                    readonly property bool chosen: day === field.value.getDate() && month === field.value.getMonth()
                                                   && year === field.value.getFullYear()
                    implicitHeight: 26
                    opacity: month === grid.month ? 1 : 0.4
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: dayCell.day
                        font.pixelSize: 11
                        color: dayCell.chosen ? Theme.onAccent : Theme.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 5
                        color: dayCell.chosen ? Theme.accent : "transparent"
                    }
                    onClicked: field.pick(year, month, day, hours.value, minutes.value)
                    objectName: "day-" + year + "-" + (month + 1) + "-" + day
                    Accessible.role: Accessible.Button
                    Accessible.name: String(day)
                    Accessible.onPressAction: if (dayCell.enabled) dayCell.clicked()
                }
                // qmllint enable unqualified
            }
            RowLayout {
                spacing: 6
                SpinBox {
                    id: hours
                    objectName: "dateTimeHours"
                    from: 0
                    to: 23
                    value: field.value.getHours()
                    editable: true
                    onValueModified: field.pick(field.value.getFullYear(), field.value.getMonth(), field.value.getDate(),
                                                value, minutes.value)
                    Accessible.name: field.texts["hourField"] ?? ""
                }
                StaticText { text: field.texts["hourField"] ?? "" }
                SpinBox {
                    id: minutes
                    objectName: "dateTimeMinutes"
                    from: 0
                    to: 59
                    value: field.value.getMinutes()
                    editable: true
                    onValueModified: field.pick(field.value.getFullYear(), field.value.getMonth(), field.value.getDate(),
                                                hours.value, value)
                    Accessible.name: field.texts["minuteField"] ?? ""
                }
                StaticText { text: field.texts["minuteField"] ?? "" }
            }
        }
    }
}
