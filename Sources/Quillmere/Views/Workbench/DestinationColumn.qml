import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmere.Views

// The destination column beside the ingest page: the destination cards, copy mode and
// verification, the archive rules and labels, the path preview, and the start and queue bar
// at its foot. Every control writes one field of the settings, which saves them.
Item {
    id: column
    objectName: "destinationColumn"
    readonly property var texts: Workbench.destinationTexts
    readonly property var settings: Store.settings
    readonly property var notes: Workbench.modeNotes
    readonly property var hints: Workbench.destinationHints

    Rectangle {
        anchors.fill: parent
        color: Theme.panel
        opacity: 0.22
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 21
            Layout.rightMargin: 21
            Layout.topMargin: 28
            Layout.bottomMargin: 20
            SectionTitle {
                number: column.texts["targetsNumber"]
                title: column.texts["targetsTitle"]
            }
            Item { Layout.fillWidth: true }
            SmallIconButton {
                objectName: "addDestination"
                symbol: "plus"
                help: column.texts["addTargetHelp"]
                onClicked: Store.chooseDestination()
            }
        }

        ScrollView {
            id: scroll
            objectName: "destinationScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            contentHeight: main.implicitHeight + 20
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            ColumnLayout {
                id: main
                x: 21
                width: scroll.availableWidth - 42
                spacing: 15

                // Copy mode.
                SegmentedControl {
                    objectName: "modePicker"
                    Layout.fillWidth: true
                    title: column.texts["modeLabel"]
                    model: Workbench.modeChoices
                    current: Workbench.currentMode
                    onChosen: value => Store.setSetting("mode", value)
                }

                StaticText {
                    objectName: "quickNote"
                    Layout.fillWidth: true
                    visible: column.notes.showQuickNote
                    text: column.texts["quickNote"]
                    font.pixelSize: 10
                    lineHeight: 1.3
                    color: Theme.caution
                    wrapMode: Text.Wrap
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: column.notes.showVerificationMenu
                    spacing: 10
                    StaticText {
                        text: column.texts["verificationLabel"]
                        font.pixelSize: 11
                    }
                    ComboBox {
                        id: verification
                        objectName: "verificationPicker"
                        Layout.fillWidth: true
                        font.pixelSize: 11
                        model: Workbench.verificationChoices
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: {
                            const choices = Workbench.verificationChoices
                            for (let i = 0; i < choices.length; ++i)
                                if (choices[i].selected)
                                    return i
                            return -1
                        }
                        onActivated: index => Store.setSetting("verification", valueAt(index))
                        Accessible.role: Accessible.ComboBox
                        Accessible.name: column.texts["verificationLabel"]
                    }
                }

                ColumnLayout {
                    objectName: "dualRelay"
                    Layout.fillWidth: true
                    visible: column.notes.showDualRelay
                    spacing: 6
                    RowLayout {
                        spacing: 6
                        SymbolText {
                            symbol: "arrow.triangle.branch"
                            font.pixelSize: 14
                            color: Theme.accent
                        }
                        StaticText {
                            text: column.texts["dualLabel"]
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Theme.accent
                        }
                    }
                    StaticText {
                        Layout.fillWidth: true
                        text: column.texts["dualText"]
                        font.pixelSize: 10
                        lineHeight: 1.3
                        color: Theme.muted
                        wrapMode: Text.Wrap
                    }
                }

                // The card shown while there is no destination: the whole card chooses one.
                AbstractButton {
                    id: emptyTarget
                    objectName: "emptyDestination"
                    Layout.fillWidth: true
                    visible: column.hints.showEmptyCard
                    text: column.texts["emptyTargetTitle"]
                    padding: 17
                    onClicked: Store.chooseDestination()
                    contentItem: ColumnLayout {
                        spacing: 12
                        SymbolText {
                            Layout.alignment: Qt.AlignLeft
                            symbol: "externaldrive.badge.plus"
                            font.pixelSize: 27
                            font.weight: Font.Light
                            color: Theme.accent
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: emptyTarget.text
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Theme.text
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: column.texts["emptyTargetText"]
                            font.pixelSize: 10
                            lineHeight: 1.4
                            color: Theme.muted
                            wrapMode: Text.Wrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: column.texts["emptyTargetAction"]
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Theme.accent
                        }
                    }
                    background: Rectangle {
                        radius: 9
                        color: Theme.panel
                        border.width: 1
                        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.description: column.texts["emptyTargetAction"]
                    Accessible.onPressAction: if (emptyTarget.enabled) emptyTarget.clicked()
                }

                Repeater {
                    model: Workbench.targets
                    DestinationCard {
                        Layout.fillWidth: true
                    }
                }

                LabelButton {
                    objectName: "addAnotherDestination"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    visible: column.hints.showAddAnother
                    plain: true
                    symbol: "plus"
                    text: column.texts["addAnother"]
                    onClicked: Store.chooseDestination()
                }

                StaticText {
                    objectName: "singleCopyHint"
                    Layout.fillWidth: true
                    visible: column.hints.showSingleCopyHint
                    text: column.texts["singleCopyHint"]
                    font.pixelSize: 10
                    lineHeight: 1.3
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }

                RowLayout {
                    objectName: "sameVolumeWarning"
                    Layout.fillWidth: true
                    visible: column.hints.showSameVolumeWarning
                    spacing: 6
                    SymbolText {
                        Layout.alignment: Qt.AlignTop
                        symbol: "exclamationmark.circle"
                        font.pixelSize: 13
                        color: Theme.caution
                    }
                    StaticText {
                        Layout.fillWidth: true
                        text: column.texts["sameVolumeWarning"]
                        font.pixelSize: 10
                        lineHeight: 1.3
                        color: Theme.caution
                        wrapMode: Text.Wrap
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 7
                    Layout.bottomMargin: 7
                    implicitHeight: 1
                    color: Theme.line
                }

                SectionTitle {
                    Layout.bottomMargin: 3
                    number: column.texts["rulesNumber"]
                    title: column.texts["rulesTitle"]
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 14
                    Repeater {
                        model: StableRows { rows: Workbench.toggles }
                        ColumnLayout {
                            id: option
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 0
                            ToggleSwitch {
                                objectName: "toggle-" + option.modelData.key
                                text: option.modelData.label
                                checked: option.modelData.checked
                                enabled: option.modelData.enabled
                                // A disabled toggle keeps its value and is only greyed out.
                                opacity: enabled ? 1 : 0.45
                                font.pixelSize: 11
                                onToggled: Workbench.setToggle(option.modelData.key, checked)
                            }
                            StaticText {
                                Layout.fillWidth: true
                                Layout.leftMargin: 4
                                visible: text.length > 0
                                text: option.modelData.caption
                                font.pixelSize: 9
                                lineHeight: 1.3
                                color: Theme.muted
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 8
                    FolderLayoutPicker {
                        objectName: "folderLayoutPicker"
                        Layout.fillWidth: true
                    }
                    StaticText {
                        text: column.texts["projectCaption"]
                        font.pixelSize: 10
                        color: Theme.muted
                    }
                    TextField {
                        objectName: "projectField"
                        Layout.fillWidth: true
                        placeholderText: column.texts["projectPlaceholder"]
                        text: column.settings.project
                        font.pixelSize: 11
                        padding: 10
                        color: Theme.text
                        placeholderTextColor: Theme.muted
                        background: Rectangle {
                            radius: 6
                            color: Theme.background
                        }
                        onTextEdited: Store.setSetting("project", text)
                        Accessible.role: Accessible.EditableText
                        Accessible.name: column.texts["projectCaption"]
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    TextField {
                        objectName: "cameraField"
                        Layout.fillWidth: true
                        placeholderText: column.texts["cameraPlaceholder"]
                        text: column.settings.cameraLabel
                        font.pixelSize: 11
                        onTextEdited: Store.setSetting("cameraLabel", text)
                        Accessible.role: Accessible.EditableText
                        Accessible.name: placeholderText
                    }
                    TextField {
                        objectName: "cardField"
                        Layout.fillWidth: true
                        placeholderText: column.texts["cardPlaceholder"]
                        text: column.settings.cardLabel
                        font.pixelSize: 11
                        onTextEdited: Store.setSetting("cardLabel", text)
                        Accessible.role: Accessible.EditableText
                        Accessible.name: placeholderText
                    }
                }

                LabelButton {
                    objectName: "workflowLink"
                    plain: true
                    symbol: "slider.horizontal.3"
                    text: column.texts["workflowLink"]
                    onClicked: Store.page = Store.Workflow
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: preview.implicitHeight + 24
                    radius: 7
                    color: Theme.background
                    ColumnLayout {
                        id: preview
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        RowLayout {
                            spacing: 6
                            SymbolText {
                                symbol: "folder.badge.gearshape"
                                font.pixelSize: 13
                            }
                            StaticText {
                                text: column.texts["previewTitle"]
                                font.pixelSize: 10
                                color: Theme.muted
                            }
                        }
                        SelectableText {
                            objectName: "pathPreview"
                            Layout.fillWidth: true
                            text: Workbench.pathPreview
                            font.family: "Noto Sans Mono CJK SC"
                            font.pixelSize: 10
                            color: Store.source ? Theme.accent : Theme.muted
                            opacity: Store.source ? 0.8 : 1
                            wrapMode: TextEdit.WrapAnywhere
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    SymbolText {
                        Layout.alignment: Qt.AlignTop
                        symbol: "timelapse"
                        font.pixelSize: 13
                    }
                    StaticText {
                        Layout.fillWidth: true
                        text: column.texts["panoramaNote"]
                        font.pixelSize: 10
                        lineHeight: 1.3
                        color: Theme.muted
                        wrapMode: Text.Wrap
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 5
                    spacing: 8
                    SymbolText {
                        Layout.alignment: Qt.AlignTop
                        symbol: "checkmark.shield"
                        font.pixelSize: 14
                        color: Theme.accent
                    }
                    StaticText {
                        objectName: "verificationNote"
                        Layout.fillWidth: true
                        text: column.notes.verificationNote
                        font.pixelSize: 10
                        lineHeight: 1.4
                        color: Theme.muted
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        StartBar {
            Layout.fillWidth: true
        }
    }
}
