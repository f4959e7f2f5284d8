import QtQuick
import QtQuick.Layouts
import Quillmere.Views

// The settings page: appearance, sounds, the card-launch login item, help and the state folder.
PageScroll {
    id: page
    columnSpacing: 25
    readonly property var texts: Shell.texts

    // Also each time the application becomes active (Preferences follows that itself).
    Component.onCompleted: Preferences.refreshCardLaunch()

    ColumnLayout {
        Layout.topMargin: 29
        spacing: 10
        Eyebrow { text: page.texts["preferencesCaption"] }
        StaticText {
            text: page.texts["preferencesTitle"]
            font.pixelSize: 28
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        StaticText {
            text: page.texts["preferencesSubtitle"]
            color: Theme.muted
        }
    }

    Panel {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 14
            SymbolLabel { symbol: "circle.lefthalf.filled"; title: page.texts["appearanceLabel"] }
            SegmentedControl {
                objectName: "appearancePicker"
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                title: page.texts["appearancePicker"]
                model: Theme.appearances
                current: Theme.appearanceChoice
                onChosen: value => Theme.appearance = value
            }
            SelectableText {
                Layout.fillWidth: true
                text: page.texts["appearanceNote"]
            }
        }
    }

    Panel {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 15
            SymbolLabel { symbol: "speaker.wave.2"; title: page.texts["soundLabel"] }
            ToggleSwitch {
                text: page.texts["completionToggle"]
                checked: Preferences.completionSoundEnabled
                onToggled: Preferences.completionSoundEnabled = checked
            }
            RowLayout {
                spacing: 12
                StaticText { text: page.texts["completionPicker"] }
                NamePicker {
                    Layout.maximumWidth: 300
                    Layout.preferredWidth: 200
                    title: page.texts["completionPicker"]
                    model: Preferences.completionSounds
                    current: Preferences.completionSoundName
                    onChosen: name => Preferences.completionSoundName = name
                }
                ActionButton {
                    text: page.texts["completionPreview"]
                    onClicked: Preferences.previewCompletion()
                }
            }
            ToggleSwitch {
                text: page.texts["warningToggle"]
                checked: Preferences.warningSoundEnabled
                onToggled: Preferences.warningSoundEnabled = checked
            }
            RowLayout {
                spacing: 12
                StaticText { text: page.texts["warningPicker"] }
                NamePicker {
                    Layout.maximumWidth: 300
                    Layout.preferredWidth: 200
                    title: page.texts["warningPicker"]
                    model: Preferences.warningSounds
                    current: Preferences.warningSoundName
                    onChosen: name => Preferences.warningSoundName = name
                }
                ActionButton {
                    text: page.texts["warningPreview"]
                    onClicked: Preferences.previewWarning()
                }
            }
            SelectableText {
                Layout.fillWidth: true
                text: page.texts["soundNote"]
            }
        }
    }

    Panel {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            SymbolLabel { symbol: "sdcard"; title: page.texts["cardLabel"] }
            ToggleSwitch {
                objectName: "cardLaunchSwitch"
                text: page.texts["cardLaunchToggle"]
                // The switch shows the status read back, not the click.
                checkable: false
                checked: Preferences.cardLaunchOn
                onClicked: Preferences.setCardLaunch(!Preferences.cardLaunchOn)
            }
            SelectableText {
                Layout.fillWidth: true
                text: page.texts["cardLaunchNote"]
            }
            SelectableText {
                objectName: "cardLaunchError"
                Layout.fillWidth: true
                visible: Preferences.cardLaunchError.length > 0
                text: Preferences.cardLaunchError
                color: Theme.errorText
            }
        }
    }

    ActionButton {
        text: page.texts["openFullHelp"]
        font.pixelSize: 14
        padding: 10
        onClicked: Store.page = Store.Help
    }

    Repeater {
        model: Guide.preferencesBlocks
        RowLayout {
            id: block
            required property var modelData
            Layout.fillWidth: true
            spacing: 17
            SymbolText {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 3
                Layout.preferredWidth: 30
                symbol: block.modelData.symbol
                font.pixelSize: 26
                color: Theme.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                StaticText {
                    text: block.modelData.title
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                }
                Repeater {
                    model: block.modelData.paragraphs
                    SelectableText {
                        required property string modelData
                        Layout.fillWidth: true
                        text: modelData
                    }
                }
            }
        }
    }

    Panel {
        Layout.fillWidth: true
        RowLayout {
            width: parent.width
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                StaticText {
                    text: page.texts["stateFolderTitle"]
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                SelectableText {
                    Layout.fillWidth: true
                    text: Shell.stateFolder
                    font.family: "Noto Sans Mono CJK SC"
                    font.pixelSize: 10
                }
            }
            ActionButton {
                text: page.texts["revealStateFolder"]
                onClicked: Shell.revealStateFolder()
            }
        }
    }

    SelectableText {
        Layout.fillWidth: true
        font.pixelSize: 11
        text: page.texts["preferencesFootnote"]
    }
}
