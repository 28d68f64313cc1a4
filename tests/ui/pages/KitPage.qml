import QtQuick
import Nuvoro.UI

// Every small component of the kit in its states, for looking at (scripts/screenshot kit).
Item {
    id: page
    width: 1180
    height: 1400

    AppBackground { anchors.fill: parent }

    component Caption: Text {
        font: Fonts.face("Manrope-Medium", 12)
        color: Theme.textFaint
    }

    Column {
        x: 40; y: 40
        width: page.width - 80
        spacing: 26

        Row {
            spacing: 40
            BrandLogo { size: 50 }
            BrandLogo { size: 32 }
            Eyebrow { label: "Serveur"; anchors.verticalCenter: parent.verticalCenter }
            SectionTitle { title: "Films récents"; count: 1200; width: 320; anchors.verticalCenter: parent.verticalCenter }
        }

        Row {
            spacing: 10
            Badge { text: "4K"; style: Badge.Neutral }
            Badge { text: "Direct"; style: Badge.Live }
            Badge { text: "Vu"; style: Badge.Accent }
            Badge { text: "Replay"; style: Badge.Accent }
            Badge { text: "Premium"; style: Badge.Gold }
            RatingLabel { rating: 7.46 }
            RatingLabel { rating: 8 }
        }

        Column {
            spacing: 8
            width: 360
            Caption { text: "ProgressLine −0.3 / 0.5 / 1.7 / NaN" }
            ProgressLine { width: 360; value: -0.3 }
            ProgressLine { width: 360; value: 0.5 }
            ProgressLine { width: 360; value: 1.7; color: Theme.onAir }
            ProgressLine { width: 360; value: NaN; height: 3 }
        }

        Row {
            spacing: 22
            PillButton { title: "Lecture"; systemImage: "play.fill"; primary: true }
            PillButton { id: focusedPill; title: "Focus"; systemImage: "play.fill"; primary: true }
            PillButton { title: "Pressé"; primary: true; down: true }
            PillButton { title: "Favoris"; systemImage: "star.fill" }
            PillButton { title: "Inactif"; enabled: false }
            RoundIconButton { systemImage: "xmark"; label: "Fermer" }
            RoundIconButton { systemImage: "gearshape.fill"; tint: Theme.accentBright; label: "Réglages"; down: true }
        }

        Row {
            spacing: 14
            Repeater {
                model: ["play.fill", "pause.fill", "star.fill", "tv", "film", "house.fill", "magnifyingglass",
                    "rectangle.stack.fill", "gearshape.fill", "arrow.clockwise", "wifi.exclamationmark", "chevron.left",
                    "checkmark.circle.fill", "eye.slash", "trash", "globe", "timer", "doc.text"]
                Symbol {
                    required property string modelData
                    name: modelData
                    size: 20
                    color: Theme.accentBright
                }
            }
        }

        Row {
            spacing: 30
            NuvoField { width: 320; label: "Adresse du serveur"; placeholder: "http://exemple.com:8080"; keyboard: "URL" }
            NuvoField { width: 320; label: "Mot de passe"; text: "secret"; secure: true }
            NuvoField { width: 320; label: "Utilisateur"; text: "marie" }
        }

        Row {
            spacing: 30
            ToastView { text: "Listes actualisées" }
            ToastView { maximumWidth: 300; text: "Un message bien plus long qui passe sur plusieurs lignes dans la capsule" }
        }

        Row {
            spacing: 20
            height: 260
            StateMessage {
                width: 360; height: 260
                systemImage: "wifi.exclamationmark"
                title: "Connexion impossible"
                message: "Vérifiez votre connexion puis réessayez."
                actionTitle: "Réessayer"
                action: function() {}
            }
            StateMessage { width: 300; height: 260; systemImage: "tv"; title: "Aucune chaîne" }
            LoadingView { width: 300; height: 260; text: "Chargement…" }
        }

        Row {
            spacing: 10
            Caption { text: Format.duration(5430) + " · " + Format.resume(4000) + " · " + Format.clock(3725) + " · "
                + Format.hour(new Date(2026, 11, 15, 20, 45)) + " · " + Format.day(new Date(2026, 11, 15, 12, 0)) }
        }

        FlowLayout {
            width: 260
            spacing: 8
            Badge { text: "2012" }
            Badge { text: "1 h 40" }
            Badge { text: "Science-fiction" }
            Badge { text: "4K" }
            Badge { text: "VOSTFR" }
            RatingLabel { rating: 6.9 }
        }
    }

    Component.onCompleted: focusedPill.forceActiveFocus(Qt.TabFocusReason)
}
