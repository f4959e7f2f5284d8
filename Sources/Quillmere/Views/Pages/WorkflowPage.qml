import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The workflow page: presets, labels, folder and file naming, copy mode and verification, and
// the scan filters. Every control edits one field of the stored settings, which saves at once.
PageScroll {
    id: page
    columnSpacing: 24
    readonly property var texts: WorkflowView.texts
    readonly property var settings: Store.settings
    readonly property var editor: WorkflowView.editor

    Component.onCompleted: WorkflowView.enter()
    Component.onDestruction: WorkflowView.leave()

    // A titled single-line field bound to one text setting.
    component SettingField: ColumnLayout {
        id: settingField
        property string title
        property string placeholder
        property string key
        spacing: 7
        StaticText {
            text: settingField.title
            font.pixelSize: 10
            color: Theme.muted
        }
        TextField {
            objectName: "field-" + settingField.key
            Layout.fillWidth: true
            text: Store.settings[settingField.key] ?? ""
            placeholderText: settingField.placeholder
            font.pixelSize: 11
            padding: 10
            background: Rectangle { radius: 6; color: Theme.background }
            onTextEdited: Store.setSetting(settingField.key, text)
            Accessible.role: Accessible.EditableText
            Accessible.name: settingField.title
        }
    }

    // A checkbox that shows the stored value; a press asks for the other one.
    component SettingCheckBox: CheckBox {
        id: box
        checkable: false
        font.pixelSize: 11
        Accessible.role: Accessible.CheckBox
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onPressAction: if (box.enabled) box.clicked()
        Accessible.onToggleAction: box.clicked()
    }

    // A note under a control.
    component Note: StaticText {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 10
        color: Theme.muted
        lineHeight: 1.3
    }

    PageHeader {
        caption: page.texts["workflowCaption"]
        title: page.texts["workflowTitle"]
        subtitle: page.texts["workflowSubtitle"]
        ActionButton {
            text: page.texts["backToPreview"]
            font.pixelSize: 13
            padding: 9
            onClicked: WorkflowView.goToIngest()
        }
    }

    // 01 Presets.
    Panel {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 15
            RowLayout {
                Layout.fillWidth: true
                SectionTitle { number: "01"; title: page.texts["presetsTitle"] }
                Item { Layout.fillWidth: true }
                TextField {
                    objectName: "presetNameField"
                    Layout.preferredWidth: 250
                    text: page.editor.presetName
                    placeholderText: page.texts["presetNamePlaceholder"]
                    font.pixelSize: 11
                    onTextEdited: page.editor.presetName = text
                    Accessible.role: Accessible.EditableText
                    Accessible.name: page.texts["presetNamePlaceholder"]
                }
                ActionButton {
                    objectName: "savePresetButton"
                    text: page.texts["savePreset"]
                    enabled: page.editor.canSavePreset
                    onClicked: if (enabled) page.editor.savePreset()
                }
            }
            StaticText {
                visible: !WorkflowView.hasPresets
                text: page.texts["presetsEmpty"]
                font.pixelSize: 11
                color: Theme.muted
            }
            ListView {
                objectName: "presetChips"
                visible: WorkflowView.hasPresets
                Layout.fillWidth: true
                implicitHeight: 30
                orientation: ListView.Horizontal
                spacing: 9
                clip: true
                model: WorkflowView.presetChips
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    objectName: "presetChip-" + modelData.name
                    implicitWidth: chipRow.implicitWidth + 16
                    implicitHeight: 30
                    radius: 7
                    color: Theme.raised
                    RowLayout {
                        id: chipRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 12
                        spacing: 9
                        AbstractButton {
                            id: loadButton
                            objectName: "loadPreset"
                            text: chip.modelData.name
                            contentItem: RowLayout {
                                spacing: 6
                                SymbolText { symbol: "square.stack"; font.pixelSize: 13; color: Theme.text }
                                Text {
                                    textFormat: Text.PlainText
                                    text: loadButton.text
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: Theme.text
                                }
                            }
                            background: Item {}
                            onClicked: WorkflowView.loadPreset(chip.modelData.id)
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            Accessible.onPressAction: if (loadButton.enabled) loadButton.clicked()
                        }
                        SmallIconButton {
                            objectName: "deletePreset"
                            symbol: "xmark"
                            implicitWidth: 22
                            implicitHeight: 22
                            help: chip.modelData.deleteHelp
                            onClicked: WorkflowView.deletePreset(chip.modelData.id)
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 20

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 20

            // 02 Project, camera and card.
            Panel {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 15
                    SectionTitle { number: "02"; title: page.texts["identityTitle"] }
                    SettingField {
                        Layout.fillWidth: true
                        key: "project"
                        title: page.texts["projectField"]
                        placeholder: page.texts["projectPlaceholder"]
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14
                        SettingField {
                            Layout.fillWidth: true
                            key: "cameraLabel"
                            title: page.texts["cameraField"]
                            placeholder: page.texts["cameraPlaceholder"]
                        }
                        SettingField {
                            Layout.fillWidth: true
                            key: "cardLabel"
                            title: page.texts["cardField"]
                            placeholder: page.texts["cardPlaceholder"]
                        }
                    }
                    Note { text: page.texts["identityNote"] }
                }
            }

            // 03 Folders and file names.
            Panel {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 15
                    SectionTitle { number: "03"; title: page.texts["namingTitle"] }
                    FolderLayoutPicker { }
                    Note { text: page.texts["namingExample"] }
                    SettingField {
                        Layout.fillWidth: true
                        key: "directoryTemplate"
                        title: page.texts["directoryTemplateField"]
                        placeholder: page.texts["directoryTemplatePlaceholder"]
                    }
                    Note {
                        text: page.texts["directoryLegend"]
                        font.family: "Noto Sans Mono CJK SC"
                    }
                    SettingField {
                        Layout.fillWidth: true
                        key: "filenameTemplate"
                        title: page.texts["filenameTemplateField"]
                        placeholder: page.texts["filenameTemplatePlaceholder"]
                    }
                    Note { text: page.texts["filenameLegend"] }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: preview.implicitHeight + 24
                        radius: 6
                        color: Theme.background
                        ColumnLayout {
                            id: preview
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 7
                            StaticText {
                                text: page.texts["pathPreview"]
                                font.pixelSize: 10
                                color: Theme.muted
                            }
                            SelectableText {
                                objectName: "pathPreview"
                                Layout.fillWidth: true
                                text: Store.namespace
                                font.family: "Noto Sans Mono CJK SC"
                                font.pixelSize: 11
                                color: Theme.accent
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 20

            // 04 Copy and verification.
            Panel {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 15
                    SectionTitle { number: "04"; title: page.texts["verificationTitle"] }
                    StaticText { text: page.texts["modePicker"]; font.pixelSize: 10; color: Theme.muted }
                    SegmentedControl {
                        objectName: "modePicker"
                        Layout.fillWidth: true
                        title: page.texts["modePicker"]
                        model: WorkflowView.modes
                        current: page.settings["mode"] ?? ""
                        onChosen: value => Store.setSetting("mode", value)
                    }
                    Note {
                        objectName: "modeHint"
                        text: WorkflowView.modeHint
                        color: Theme.roleColor(WorkflowView.modeHintColor)
                    }
                    RowLayout {
                        spacing: 12
                        StaticText { text: page.texts["algorithmPicker"]; font.pixelSize: 11 }
                        ComboBox {
                            id: algorithmPicker
                            objectName: "algorithmPicker"
                            Layout.preferredWidth: 180
                            model: WorkflowView.algorithms
                            textRole: "label"
                            valueRole: "value"
                            enabled: WorkflowView.algorithmEnabled
                            // Counted first: the index can be looked up only once the items are there.
                            currentIndex: count > 0 ? indexOfValue(page.settings["verification"] ?? "") : -1
                            onActivated: Store.setSetting("verification", currentValue)
                            Accessible.role: Accessible.ComboBox
                            Accessible.name: page.texts["algorithmPicker"]
                        }
                    }
                    RowLayout {
                        spacing: 12
                        StaticText { text: page.texts["policyPicker"]; font.pixelSize: 11 }
                        ComboBox {
                            objectName: "policyPicker"
                            Layout.preferredWidth: 180
                            model: WorkflowView.policies
                            textRole: "label"
                            valueRole: "value"
                            currentIndex: count > 0 ? indexOfValue(page.settings["conflictPolicy"] ?? "") : -1
                            onActivated: Store.setSetting("conflictPolicy", currentValue)
                            Accessible.role: Accessible.ComboBox
                            Accessible.name: page.texts["policyPicker"]
                        }
                    }
                    Note {
                        objectName: "policyHint"
                        text: WorkflowView.policyHint
                        color: Theme.roleColor(WorkflowView.policyHintColor)
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
                    Note { text: page.texts["reportsNote"] }
                }
            }

            // 05 Filters.
            Panel {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 15
                    RowLayout {
                        Layout.fillWidth: true
                        SectionTitle { number: "05"; title: page.texts["filteringTitle"] }
                        Item { Layout.fillWidth: true }
                        ActionButton {
                            objectName: "clearFiltersButton"
                            text: page.texts["clearFilters"]
                            font.pixelSize: 11
                            onClicked: WorkflowView.clearFilters()
                        }
                    }
                    ToggleSwitch {
                        objectName: "proxyToggle"
                        text: page.texts["excludeProxies"]
                        checkable: false
                        checked: page.settings["excludeVideoProxies"] === true
                        onClicked: Store.setSetting("excludeVideoProxies", !checked)
                    }
                    Note { text: page.texts["categoriesNote"] }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2
                        rowSpacing: 12
                        Repeater {
                            model: StableRows { rows: WorkflowView.categoryBoxes }
                            SettingCheckBox {
                                required property var modelData
                                objectName: "category-" + modelData.name
                                Layout.fillWidth: true
                                Layout.minimumWidth: 10
                                text: modelData.name
                                checked: modelData.checked
                                onClicked: WorkflowView.setCategory(modelData.name, !checked)
                            }
                        }
                    }
                    SettingField {
                        Layout.fillWidth: true
                        key: "extensionFilter"
                        title: page.texts["extensionField"]
                        placeholder: page.texts["extensionPlaceholder"]
                    }
                    ToggleSwitch {
                        objectName: "dateRangeToggle"
                        text: page.texts["dateRangeToggle"]
                        font.pixelSize: 11
                        checkable: false
                        checked: WorkflowView.dateRangeOn
                        onClicked: WorkflowView.setDateRange(!checked)
                    }
                    GridLayout {
                        visible: WorkflowView.dateRangeOn
                        columns: 2
                        columnSpacing: 10
                        rowSpacing: 8
                        StaticText { text: page.texts["startPicker"]; font.pixelSize: 11 }
                        DateTimeField {
                            objectName: "startPicker"
                            title: page.texts["startPicker"]
                            texts: page.texts
                            value: WorkflowView.startPickerDate
                            displayText: WorkflowView.dateText(WorkflowView.startPickerDate)
                            onPicked: chosen => WorkflowView.setStartDate(chosen)
                        }
                        StaticText { text: page.texts["endPicker"]; font.pixelSize: 11 }
                        DateTimeField {
                            objectName: "endPicker"
                            title: page.texts["endPicker"]
                            texts: page.texts
                            value: WorkflowView.endPickerDate
                            displayText: WorkflowView.dateText(WorkflowView.endPickerDate)
                            onPicked: chosen => WorkflowView.setEndDate(chosen)
                        }
                    }
                    Note { text: page.texts["datesNote"] }
                    ActionButton {
                        id: applyButton
                        objectName: "applyFiltersButton"
                        text: page.texts["applyFilters"]
                        font.pixelSize: 13
                        padding: 9
                        contentItem: RowLayout {
                            spacing: 6
                            SymbolText { symbol: "line.3.horizontal.decrease.circle"; font.pixelSize: 15; color: Theme.text }
                            Text { textFormat: Text.PlainText; text: applyButton.text; font: applyButton.font; color: Theme.text }
                        }
                        onClicked: WorkflowView.applyFilters()
                    }
                }
            }
        }
    }

    SelectableText {
        objectName: "workflowMessage"
        visible: Store.message.length > 0
        Layout.fillWidth: true
        text: Store.message
        font.pixelSize: 11
        color: Theme.accent
    }
}
