pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.UI

// The screen that adds the app's one source: an Xtream account or a playlist link, the packaged
// account when the build carries one, and the demo. The message of a failed check or connection
// shows under the form until the next button press.
FocusScope {
    id: view

    objectName: "setupView"

    readonly property bool english: AppModel.language === "en"
    function t(french, english) {
        return view.english ? english : french;
    }

    SetupController {
        id: setup
    }

    FirstRunCard {
        id: card

        anchors.fill: parent

        FirstRunHeader {
            width: parent.width
            title: view.t("Bienvenue", "Welcome")
            subtitle: view.t("Ajoute ton abonnement : Nuvoro affiche tes chaînes, ton guide TV, tes films et tes séries.",
                              "Add your subscription: Nuvoro shows your channels, TV guide, movies and series.")
        }

        SourceTypePicker {
            objectName: "sourceType"
            width: parent.width
            title: view.t("Type de source", "Source type")
            options: [view.t("Compte Xtream", "Xtream account"), view.t("Lien M3U", "M3U link")]
            currentIndex: setup.mode === "playlist" ? 1 : 0
            onSelected: index => setup.mode = index === 1 ? "playlist" : "xtream"
        }

        Column {
            objectName: "xtreamFields"
            width: parent.width
            spacing: 14
            visible: setup.mode === "xtream"
            // The form of the other mode comes in with a 0.2 s fade.
            opacity: visible ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.InOutQuad
                }
            }

            SetupField {
                objectName: "serverField"
                width: parent.width
                label: view.t("Serveur", "Server")
                placeholder: view.t("http://exemple.com:8080", "http://example.com:8080")
                keyboard: "URL"
                onTextChanged: setup.server = text
                onSubmitted: setup.signIn()
            }
            SetupField {
                objectName: "usernameField"
                width: parent.width
                label: view.t("Nom d'utilisateur", "Username")
                placeholder: label
                onTextChanged: setup.username = text
                onSubmitted: setup.signIn()
            }
            SetupField {
                objectName: "passwordField"
                width: parent.width
                label: view.t("Mot de passe", "Password")
                placeholder: label
                secure: true
                onTextChanged: setup.password = text
                onSubmitted: setup.signIn()
            }
        }

        Column {
            objectName: "playlistFields"
            width: parent.width
            spacing: 14
            visible: setup.mode === "playlist"
            // The form of the other mode comes in with a 0.2 s fade.
            opacity: visible ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.InOutQuad
                }
            }

            SetupField {
                objectName: "playlistField"
                width: parent.width
                label: view.t("Adresse de la playlist", "Playlist URL")
                placeholder: "http://…/playlist.m3u"
                keyboard: "URL"
                onTextChanged: setup.playlistURL = text
                onSubmitted: setup.signIn()
            }
            SetupField {
                objectName: "epgField"
                width: parent.width
                label: view.t("Guide TV (facultatif)", "TV guide (optional)")
                placeholder: "http://…/guide.xml"
                keyboard: "URL"
                onTextChanged: setup.epgURL = text
                onSubmitted: setup.signIn()
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                color: Theme.textFaint
                font: Fonts.face("Manrope-Regular", 12)
                text: view.t("Un lien « get.php?username=…&password=… » est reconnu automatiquement comme un compte Xtream (affiches, résumés et guide TV en plus).",
                             "A “get.php?username=…&password=…” link is recognized automatically as an Xtream account (with posters, summaries and TV guide).")
            }
        }

        Row {
            id: errorLine

            objectName: "setupError"
            width: parent.width
            spacing: 8
            // Kept while the line fades out.
            property string message
            visible: opacity > 0
            opacity: setup.error !== "" ? 1 : 0
            height: setup.error !== "" ? implicitHeight : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.InOutQuad
                }
            }

            Connections {
                target: setup
                function onErrorChanged() {
                    if (setup.error !== "")
                        errorLine.message = setup.error;
                }
            }

            Symbol {
                name: "exclamationmark.circle.fill"
                color: Theme.error
                size: 16
            }
            Text {
                objectName: "setupErrorText"
                width: parent.width - 24
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: Theme.error
                font: Fonts.face("Manrope-Medium", 14)
                text: errorLine.message
            }
        }

        Item {
            width: parent.width
            height: buttons.height + 4

            Grid {
                id: buttons

                readonly property real rowWidth: (packaged.visible ? packaged.implicitWidth + 12 : 0) + signIn.implicitWidth
                                                 + 12 + demo.implicitWidth + (spinner.visible ? 12 + spinner.width : 0)

                y: 4
                columns: rowWidth <= parent.width ? 4 : 1
                columnSpacing: 12
                rowSpacing: 10
                verticalItemAlignment: Grid.AlignVCenter

                PillButton {
                    id: packaged

                    objectName: "packagedButton"
                    visible: setup.hasPackagedAccount
                    enabled: !setup.busy
                    title: view.t("Mon compte", "My account")
                    systemImage: "person.fill"
                    primary: true
                    onClicked: setup.usePackagedAccount()
                }
                PillButton {
                    id: signIn

                    objectName: "signInButton"
                    enabled: !setup.busy
                    title: setup.busy ? view.t("Connexion…", "Connecting…") : view.t("Se connecter", "Sign in")
                    systemImage: setup.busy ? "" : "arrow.right"
                    primary: true
                    onClicked: setup.signIn()
                }
                PillButton {
                    id: demo

                    objectName: "demoButton"
                    enabled: !setup.busy
                    title: view.t("Essayer la démo", "Try the demo")
                    systemImage: "sparkles"
                    primary: false
                    onClicked: setup.tryDemo()
                }
                BusyIndicator {
                    id: spinner

                    objectName: "setupSpinner"
                    visible: setup.busy
                    running: setup.busy
                    width: 28
                    height: 28
                    palette.dark: Theme.accentBright
                }
            }
        }

        Item {
            width: parent.width
            height: notice.height + 8

            Text {
                id: notice

                y: 8
                width: parent.width
                wrapMode: Text.Wrap
                color: Theme.textFaint
                font: Fonts.face("Manrope-Regular", 12)
                text: view.t("Nuvoro est un lecteur : il ne fournit aucune chaîne ni aucun contenu. Utilise uniquement des sources auxquelles tu as légalement accès. Tes identifiants restent sur cet appareil.",
                             "Nuvoro is a player: it provides no channels or content. Only use sources you have legal access to. Your login details stay on this device.")
            }
        }
    }
}
