pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Model
import Nuvoro.Screens

// The home tab: greeting and subscription, the hero, what to resume, channels, the newest movies
// and series, favourites, and the live catalogue's loading or error block.
Item {
    id: root
    objectName: "homeView"

    readonly property bool navigationBarHidden: true
    readonly property bool en: AppModel.language === "en"

    // The rows call this when one of their cards takes the focus.
    function reveal(item: Item) {
        scroller.reveal(item);
    }
    function open(item) {
        details.open(root.StackView.view, item);
    }

    HomeController {
        id: home
        Component.onCompleted: home.loadRows()
    }
    DetailDestinations {
        id: details
    }
    Component {
        id: settingsPage
        SettingsView {}
    }

    PageScroller {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            y: 16
            width: scroller.width
            spacing: 26

            Item {
                id: header
                width: column.width
                height: 46

                BrandLogo {
                    id: logo
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    size: 32
                }
                Text {
                    objectName: "homeGreeting"
                    anchors.left: logo.right
                    anchors.leftMargin: 14
                    anchors.right: badge.left
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: home.greeting
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.face("Manrope-Medium", 14)
                    color: Theme.textDim
                }
                Rectangle {
                    id: badge
                    objectName: "subscriptionBadge"
                    visible: home.badgeText !== ""
                    anchors.right: settingsButton.left
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? badgeText.implicitWidth + 20 : 0
                    height: badgeText.implicitHeight + 10
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.07)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: home.badgeText
                        textFormat: Text.PlainText
                        font: Fonts.face("Manrope-SemiBold", 12)
                        color: home.badgeUrgent ? Theme.gold : Theme.textDim
                    }
                }
                NuvoButtonStyle {
                    id: settingsButton
                    objectName: "settingsButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    focusScale: 1.06
                    cornerRadius: 40
                    showsRing: true
                    Accessible.name: root.en ? "Settings" : "Réglages"
                    onClicked: root.StackView.view.push(settingsPage)
                    contentItem: Rectangle {
                        implicitWidth: 42
                        implicitHeight: 42
                        radius: 21
                        color: Theme.glassStrong
                        Symbol {
                            anchors.centerIn: parent
                            name: "gearshape.fill"
                            size: 18
                            color: Theme.text
                        }
                    }
                }
            }

            NuvoButtonStyle {
                id: hero
                objectName: "homeHero"
                visible: home.hero.kind !== undefined
                x: 20
                width: column.width - 40
                focusScale: 1.02
                cornerRadius: 26
                showsRing: true
                Accessible.name: visible ? home.hero.title : ""
                onActiveFocusChanged: if (hero.activeFocus)
                    root.reveal(hero)
                onClicked: {
                    const item = home.heroAction();
                    if (item !== undefined)
                        root.open(item);
                }
                contentItem: HeroCardBody {
                    eyebrow: home.hero.eyebrow ?? ""
                    title: home.hero.title ?? ""
                    subtitle: home.hero.subtitle
                    image: home.hero.image
                    fitImage: home.hero.fitImage ?? false
                    progress: home.hero.progress
                    progressColor: home.hero.progressColor === "onAir" ? Theme.onAir : Theme.accent
                    buttonTitle: home.hero.buttonTitle ?? ""
                }
            }

            CardRow {
                objectName: "resumeRow"
                visible: home.resumeItems.length > 0
                width: column.width
                title: root.en ? "Continue watching" : "Continuer à regarder"
                items: home.resumeItems
                cardSpacing: 14
                card: NuvoButtonStyle {
                    id: resumeButton
                    required property var modelData
                    required property int index
                    objectName: "resumeCard_" + resumeButton.index
                    focusScale: 1.06
                    cornerRadius: 14
                    showsRing: true
                    onActiveFocusChanged: if (resumeButton.activeFocus)
                        root.reveal(resumeButton)
                    onClicked: home.playResume(resumeButton.modelData.id)
                    onPressAndHold: resumeMenu.popup()
                    Keys.onMenuPressed: resumeMenu.popup(resumeButton, 0, resumeButton.height)
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: resumeMenu.popup()
                    }
                    Menu {
                        id: resumeMenu
                        width: 240
                        padding: 6
                        background: Rectangle {
                            radius: 14
                            color: Theme.surface3
                            border.width: 1
                            border.color: Theme.stroke
                        }
                        MenuItem {
                            id: removeItem
                            objectName: "removeFromList"
                            text: root.en ? "Remove from list" : "Retirer de la liste"
                            onTriggered: home.removeFromList(resumeButton.modelData.id)
                            background: Rectangle {
                                radius: 10
                                color: removeItem.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                            }
                            contentItem: Row {
                                spacing: 10
                                leftPadding: 4
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "xmark.circle"
                                    size: 15
                                    color: Theme.error
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: removeItem.text
                                    textFormat: Text.PlainText
                                    font: Fonts.face("Manrope-Medium", 15)
                                    color: Theme.error
                                }
                            }
                        }
                    }
                    contentItem: WideCard {
                        width: 220
                        title: resumeButton.modelData.title
                        image: resumeButton.modelData.image
                        subtitle: resumeButton.modelData.subtitle
                        progress: resumeButton.modelData.progress
                        progressColor: Theme.accent
                    }
                }
            }

            HomeChannelRow {
                objectName: "myChannelsRow"
                width: column.width
                title: root.en ? "My channels" : "Mes chaînes"
                channels: home.myChannels
                controller: home
                screen: root
            }
            HomeChannelRow {
                objectName: "recentChannelsRow"
                width: column.width
                title: root.en ? "Recent channels" : "Dernières chaînes"
                channels: home.recentChannels
                controller: home
                screen: root
            }
            HomeChannelRow {
                objectName: "liveChannelsRow"
                width: column.width
                title: root.en ? "Live channels" : "Chaînes en direct"
                channels: home.liveChannels
                controller: home
                screen: root
            }
            HomePosterRow {
                objectName: "moviesRow"
                width: column.width
                title: home.moviesTitle
                items: home.latestMovies
                screen: root
            }
            HomePosterRow {
                objectName: "seriesRow"
                width: column.width
                title: root.en ? "Series" : "Séries"
                items: home.featuredSeries
                screen: root
            }
            HomePosterRow {
                objectName: "favoriteMoviesRow"
                width: column.width
                title: root.en ? "Favorite movies" : "Films favoris"
                items: home.favoriteMovies
                screen: root
            }
            HomePosterRow {
                objectName: "favoriteSeriesRow"
                width: column.width
                title: root.en ? "Favorite series" : "Séries favorites"
                items: home.favoriteSeries
                screen: root
            }

            LoadingView {
                objectName: "homeLiveLoading"
                visible: home.liveState === "loading"
                width: column.width
                height: 160
                text: root.en ? "Loading channels…" : "Chargement des chaînes…"
            }
            StateMessage {
                objectName: "homeLiveError"
                visible: home.liveState === "error"
                width: column.width
                systemImage: "wifi.exclamationmark"
                title: root.en ? "Couldn't load your channels" : "Impossible de charger tes chaînes"
                message: home.liveError
                actionTitle: root.en ? "Retry" : "Réessayer"
                action: () => home.retryLive()
            }
        }
    }
}
