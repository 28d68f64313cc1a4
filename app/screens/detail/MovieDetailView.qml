pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Model
import Nuvoro.Screens

// One movie: its backdrop, poster, title and badges, the play, resume, favourite and trailer
// actions, the resume line, the plot and the credits.
FocusScope {
    id: root
    objectName: "movieDetailView"

    // The pushed movie, as the opaque catalogue value C++ hands out.
    property var movie
    readonly property string navigationTitle: ""
    readonly property string navigationTitleMode: "inline"
    readonly property bool navigationBarOverlay: true
    readonly property bool en: AppModel.language === "en"
    readonly property alias controller: detail

    function tr(french: string, english: string): string {
        return root.en ? english : french;
    }

    MovieDetailController {
        id: detail
        movie: root.movie
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: scroller.width

            DetailHero {
                width: column.width
                height: implicitHeight
                backdrop: detail.backdrop
                poster: detail.poster
                title: detail.title
                eyebrow: root.tr("Film", "Movie")
                badges: detail.badges
            }

            Column {
                id: content
                x: 20
                width: column.width - 40
                topPadding: 18
                bottomPadding: 40
                spacing: 18

                FlowLayout {
                    width: content.width
                    spacing: 12

                    PillButton {
                        id: playButton
                        objectName: "playButton"
                        focus: true
                        title: detail.playTitle
                        systemImage: "play.fill"
                        primary: true
                        onClicked: detail.play(false)
                    }
                    RoundIconButton {
                        objectName: "fromStartButton"
                        visible: detail.hasResume
                        systemImage: "arrow.counterclockwise"
                        tint: Theme.text
                        label: root.tr("Lire depuis le début", "Play from the start")
                        onClicked: detail.play(true)
                    }
                    RoundIconButton {
                        objectName: "favoriteButton"
                        systemImage: detail.favorite ? "star.fill" : "star"
                        tint: detail.favorite ? Theme.gold : Theme.text
                        label: detail.favorite ? root.tr("Retirer des favoris", "Remove from favorites")
                                               : root.tr("Ajouter aux favoris", "Add to favorites")
                        onClicked: detail.toggleFavorite()
                    }
                    Badge {
                        objectName: "watchedBadge"
                        visible: detail.watched
                        text: root.tr("Vu", "Watched")
                        style: Badge.Accent
                    }
                    RoundIconButton {
                        objectName: "trailerButton"
                        visible: detail.trailerUrl !== ""
                        systemImage: "play.rectangle"
                        tint: Theme.text
                        label: root.tr("Bande-annonce", "Trailer")
                        onClicked: Qt.openUrlExternally(detail.trailerUrl)
                    }
                }

                Column {
                    objectName: "resumeLine"
                    visible: detail.resumeProgress >= 0
                    width: content.width
                    spacing: 6
                    ProgressLine {
                        width: Math.min(320, parent.width)
                        height: 4
                        value: Math.max(detail.resumeProgress, 0)
                        color: Theme.accent
                    }
                    Text {
                        text: detail.timeLeft
                        textFormat: Text.PlainText
                        font: Fonts.face("Manrope-SemiBold", 12)
                        color: Theme.textDim
                    }
                }

                Text {
                    objectName: "plot"
                    visible: detail.plot !== ""
                    width: Math.min(720, content.width)
                    text: detail.plot
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-Regular", 15)
                    color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.9)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.36 + 3
                    wrapMode: Text.Wrap
                }
                LoadingView {
                    objectName: "plotSpinner"
                    visible: detail.plot === "" && detail.loading
                    width: 40
                    height: 40
                }

                Repeater {
                    model: [
                        { "label": root.tr("Réalisation", "Director"), "value": detail.director },
                        { "label": root.tr("Avec", "Starring"), "value": detail.cast }
                    ]
                    Text {
                        required property var modelData
                        visible: modelData.value !== ""
                        width: Math.min(720, content.width)
                        text: detail.creditMarkup(modelData.label, modelData.value, Theme.textFaint)
                        textFormat: Text.StyledText
                        font: Fonts.face("Manrope-Medium", 13)
                        color: Theme.textDim
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
