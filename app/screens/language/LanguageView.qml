pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.Screens
import Nuvoro.UI

// The first-run language screen. Its texts show both languages at once; the device's language is
// outlined and has the focus first, and nothing is chosen until an option is picked.
FocusScope {
    id: view

    objectName: "languageView"

    // "fr" or "en".
    signal choose(string code)

    LanguageChoice {
        id: choice
    }

    FirstRunCard {
        anchors.fill: parent

        FirstRunHeader {
            width: parent.width
            title: "Choisis ta langue"
            subtitle: "Choose your language"
            subtitleFont: Fonts.face("Sora-SemiBold", 19)
        }

        Column {
            width: parent.width
            spacing: 12

            LanguageOption {
                objectName: "languageOption_fr"
                width: parent.width
                code: "fr"
                title: "Français"
                subtitle: "Interface en français"
                suggested: choice.suggested === code
                focus: suggested
                onClicked: view.choose(code)
            }
            LanguageOption {
                objectName: "languageOption_en"
                width: parent.width
                code: "en"
                title: "English"
                subtitle: "English interface"
                suggested: choice.suggested === code
                focus: suggested
                onClicked: view.choose(code)
            }
        }

        Item {
            width: parent.width
            height: footer.height + 4

            Text {
                id: footer

                y: 4
                width: parent.width
                wrapMode: Text.Wrap
                color: Theme.textFaint
                font: Fonts.face("Manrope-Regular", 12)
                text: "Modifiable à tout moment dans les réglages · You can change it anytime in Settings"
            }
        }
    }
}
