import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Model
import Nuvoro.Screens

// One series: its header, the next-episode pill and the favourite, the plot, then the season chips
// and the selected season's episodes, built as they scroll into view. A right click or a long
// press on an episode opens its menu.
// Not a bound component file: Qt 6.4 refuses to build a bound header component for a ListView.
FocusScope {
    id: root
    objectName: "seriesDetailView"

    // The pushed series, as the opaque catalogue value C++ hands out.
    property var series
    readonly property string navigationTitle: ""
    readonly property string navigationTitleMode: "inline"
    readonly property bool navigationBarOverlay: true
    readonly property bool en: AppModel.language === "en"
    readonly property alias controller: detail

    function tr(french: string, english: string): string {
        return root.en ? english : french;
    }

    SeriesDetailController {
        id: detail
        series: root.series
    }

    NuvoMenu {
        id: episodeMenu
        objectName: "episodeMenu"
        property int row: -1
        property bool watched: false
        property bool hasResume: false

        NuvoMenuItem {
            objectName: "watchedItem"
            text: episodeMenu.watched ? root.tr("Marquer comme non vu", "Mark as unwatched")
                                      : root.tr("Marquer comme vu", "Mark as watched")
            systemImage: episodeMenu.watched ? "eye.slash" : "eye"
            onTriggered: detail.setWatched(episodeMenu.row, !episodeMenu.watched)
        }
        NuvoMenuItem {
            objectName: "fromStartItem"
            visible: episodeMenu.hasResume
            height: visible ? implicitHeight : 0
            text: root.tr("Lire depuis le début", "Play from the start")
            systemImage: "arrow.counterclockwise"
            onTriggered: detail.play(episodeMenu.row, true)
        }
    }

    ListView {
        id: list
        objectName: "episodeList"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        spacing: 10
        model: detail.state === "ready" ? detail.episodes : null
        cacheBuffer: 200
        keyNavigationEnabled: true

        header: Column {
            id: top
            width: list.width

            DetailHero {
                width: top.width
                height: implicitHeight
                backdrop: detail.backdrop
                poster: detail.cover
                title: detail.title
                eyebrow: root.tr("Série", "Series")
                badges: detail.badges
                backdropHeight: 280
                posterWidth: 112
                posterHeight: 168
                fadeMiddle: 0.6
            }

            Column {
                id: body
                x: 20
                width: top.width - 40
                topPadding: 18
                bottomPadding: 18
                spacing: 18

                Row {
                    spacing: 12
                    PillButton {
                        objectName: "nextButton"
                        visible: detail.pillTitle !== ""
                        focus: true
                        anchors.verticalCenter: parent.verticalCenter
                        title: detail.pillTitle
                        systemImage: "play.fill"
                        primary: true
                        onClicked: detail.playNext()
                    }
                    RoundIconButton {
                        objectName: "favoriteButton"
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: detail.favorite ? "star.fill" : "star"
                        tint: detail.favorite ? Theme.gold : Theme.text
                        label: detail.favorite ? root.tr("Retirer des favoris", "Remove from favorites")
                                               : root.tr("Ajouter aux favoris", "Add to favorites")
                        onClicked: detail.toggleFavorite()
                    }
                }

                Text {
                    objectName: "plot"
                    visible: detail.plot !== ""
                    width: Math.min(720, body.width)
                    text: detail.plot
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-Regular", 15)
                    color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.9)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.36 + 3
                    wrapMode: Text.Wrap
                    maximumLineCount: 6
                    elide: Text.ElideRight
                }

                StateMessage {
                    objectName: "episodesError"
                    visible: detail.state === "error"
                    width: body.width
                    height: 260
                    systemImage: "wifi.exclamationmark"
                    title: root.tr("Épisodes indisponibles", "Episodes unavailable")
                    message: detail.errorText
                    actionTitle: root.tr("Réessayer", "Retry")
                    action: () => detail.reload()
                }
                LoadingView {
                    visible: detail.state === "loading"
                    width: body.width
                    height: 200
                    text: root.tr("Chargement des épisodes…", "Loading episodes…")
                }

                Flickable {
                    id: seasonChips
                    objectName: "seasonChips"
                    visible: detail.state === "ready" && detail.seasons.length >= 2
                    width: body.width
                    height: chips.height
                    contentWidth: chips.width
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    HorizontalWheel {
                        view: seasonChips
                    }

                    Row {
                        id: chips
                        topPadding: 6
                        bottomPadding: 6
                        spacing: 8
                        Repeater {
                            model: detail.seasons
                            ChipButton {
                                id: chip
                                required property int modelData
                                objectName: "season_" + chip.modelData
                                title: root.tr("Saison ", "Season ") + chip.modelData
                                selected: chip.modelData === detail.season
                                bordered: false
                                onClicked: detail.selectSeason(chip.modelData)
                            }
                        }
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: 40
        }

        delegate: Item {
            id: cell
            required property int index
            required property string code
            required property string title
            required property var image
            required property bool watched
            required property string duration
            required property string detailText
            required property bool detailIsPlot
            required property real progress
            required property bool hasResume

            width: list.width
            height: button.height

            // At the pointer for a right click or a long press, under the row from the keyboard.
            function openMenu(atPointer) {
                episodeMenu.row = cell.index;
                episodeMenu.watched = cell.watched;
                episodeMenu.hasResume = cell.hasResume;
                if (atPointer)
                    episodeMenu.popup();
                else
                    episodeMenu.popup(button, 0, button.height);
            }

            NuvoButtonStyle {
                id: button
                objectName: "episode_" + cell.index
                x: 20
                width: cell.width - 40
                focusScale: 1.02
                cornerRadius: 16
                showsRing: true
                Accessible.name: cell.code + " " + cell.title
                onClicked: detail.play(cell.index, false)
                onPressAndHold: cell.openMenu(true)
                Keys.onMenuPressed: cell.openMenu(false)
                contentItem: EpisodeRow {
                    code: cell.code
                    title: cell.title
                    image: cell.image
                    watched: cell.watched
                    duration: cell.duration
                    detailText: cell.detailText
                    detailIsPlot: cell.detailIsPlot
                    progress: cell.progress
                    en: root.en
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: cell.openMenu(true)
                }
            }
        }
    }
}
