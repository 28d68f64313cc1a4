pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Model
import Nuvoro.Screens

// The app's settings: the source and subscription, the language, playback, adult content, the
// library and the about section, as grouped rows over the app background.
Item {
    id: root
    objectName: "settingsView"

    readonly property bool en: AppModel.language === "en"
    readonly property string navigationTitle: root.en ? "Settings" : "Réglages"
    readonly property string navigationTitleMode: "inline"
    readonly property SettingsStore store: AppModel.settings

    SettingsController {
        id: controller
    }

    Component {
        id: legalPage
        LegalView {}
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: (flick.width - width) / 2
            y: 16
            width: Math.min(flick.width - 40, 720)
            spacing: 26

            SettingsSection {
                width: column.width
                header: "Source"
                Repeater {
                    model: controller.rows
                    SettingsRow {
                        required property var modelData
                        required property int index
                        objectName: "settingsSourceRow" + index
                        label: modelData.label
                        value: modelData.value
                    }
                }
                SettingsActionRow {
                    id: refresh
                    objectName: "settingsRefresh"
                    label: root.en ? "Refresh lists" : "Actualiser les listes"
                    systemImage: "arrow.clockwise"
                    busy: controller.refreshing
                    enabled: !controller.refreshing
                    onClicked: controller.refresh()
                }
                SettingsActionRow {
                    objectName: "settingsChangeSource"
                    label: root.en ? "Change source" : "Changer de source"
                    systemImage: "rectangle.portrait.and.arrow.right"
                    destructive: true
                    onClicked: confirmSignOut.open()
                }
            }

            SettingsSection {
                width: column.width
                header: "Langue · Language"
                SettingsPickerRow {
                    objectName: "settingsLanguage"
                    label: root.en ? "App language" : "Langue de l'app"
                    systemImage: "globe"
                    options: [{ value: "fr", text: "Français" }, { value: "en", text: "English" }]
                    value: AppModel.language
                    onChosen: value => controller.changeLanguage(value)
                }
            }

            SettingsSection {
                width: column.width
                header: root.en ? "Playback" : "Lecture"
                footer: root.en ? "If live TV often cuts out, choose a longer buffer."
                                : "Si le direct coupe souvent, choisis une mémoire tampon plus longue."
                SettingsToggleRow {
                    objectName: "settingsAutoplay"
                    label: root.en ? "Autoplay next episode" : "Enchaîner les épisodes"
                    systemImage: "forward.end"
                    checked: root.store.autoplayNext
                    onToggled: root.store.autoplayNext = checked
                }
                SettingsPickerRow {
                    objectName: "settingsLiveFormat"
                    label: root.en ? "Live format" : "Format du direct"
                    systemImage: "antenna.radiowaves.left.and.right"
                    options: controller.liveFormatOptions
                    value: root.store.liveFormat
                    onChosen: value => root.store.liveFormat = value
                }
                SettingsPickerRow {
                    objectName: "settingsBuffer"
                    label: root.en ? "Buffer" : "Mémoire tampon"
                    systemImage: "timer"
                    options: controller.bufferOptions
                    value: root.store.networkCaching
                    onChosen: value => root.store.networkCaching = value
                }
            }

            SettingsSection {
                width: column.width
                header: root.en ? "Content" : "Contenus"
                SettingsToggleRow {
                    objectName: "settingsHideAdult"
                    label: root.en ? "Hide adult content" : "Masquer les contenus pour adultes"
                    systemImage: "eye.slash"
                    checked: root.store.hideAdult
                    onToggled: root.store.hideAdult = checked
                }
            }

            SettingsSection {
                width: column.width
                header: root.en ? "My data" : "Mes données"
                footer: root.en ? "Favorites, resume points and history stay on this device only."
                                : "Favoris, reprises et historique restent uniquement sur cet appareil."
                SettingsActionRow {
                    objectName: "settingsClear"
                    label: root.en ? "Clear history, resume points and favorites"
                                   : "Effacer l'historique, les reprises et les favoris"
                    systemImage: "trash"
                    destructive: true
                    onClicked: confirmClear.open()
                }
            }

            SettingsSection {
                width: column.width
                header: root.en ? "About" : "À propos"
                footer: root.en ? "Nuvoro is a player: it provides no channels or content. Only use sources you have legal access to."
                                : "Nuvoro est un lecteur : il ne fournit aucune chaîne ni aucun contenu. Utilise uniquement des sources auxquelles tu as légalement accès."
                SettingsRow {
                    objectName: "settingsVersion"
                    label: "Version"
                    value: controller.version
                }
                SettingsActionRow {
                    objectName: "settingsLegal"
                    label: root.en ? "Licenses and privacy" : "Licences et confidentialité"
                    systemImage: "doc.text"
                    chevron: true
                    onClicked: root.StackView.view.push(legalPage)
                }
            }
        }
    }

    ConfirmDialog {
        id: confirmSignOut
        title: root.en ? "Change source?" : "Changer de source ?"
        message: root.en ? "Your account will be removed from this device. Your favorites and resume points are kept."
                         : "Ton compte sera retiré de cet appareil. Tes favoris et tes reprises sont conservés."
        actionTitle: root.en ? "Change source" : "Changer de source"
        cancelTitle: root.en ? "Cancel" : "Annuler"
        onConfirmed: controller.signOut()
    }
    ConfirmDialog {
        id: confirmClear
        title: root.en ? "Clear everything?" : "Tout effacer ?"
        actionTitle: root.en ? "Clear" : "Effacer"
        cancelTitle: root.en ? "Cancel" : "Annuler"
        onConfirmed: controller.clearLibrary()
    }
}
