pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.UI

// The search tab: one field over the whole catalogue, channels, movies and series at once.
// A channel plays at once (the results' channels are the player's list); a movie or a series opens
// its detail page on the tab's stack.
FocusScope {
    id: root

    readonly property string navigationTitle: search.texts.title
    // The field's text.
    property alias query: field.text

    SearchController {
        id: search
    }

    Component {
        id: movieDetail

        MovieDetailView {}
    }

    Component {
        id: seriesDetail

        SeriesDetailView {}
    }

    SearchField {
        id: field

        objectName: "searchField"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 4
        focus: true
        placeholder: search.texts.placeholder
        onTextChanged: search.query = field.text
    }

    PageScroller {
        id: scroller

        objectName: "searchScroll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: field.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        clip: true
        contentWidth: width
        contentHeight: column.height + 24
        ScrollIndicator.vertical: ScrollIndicator {}

        FocusScope {
            id: column

            y: 12
            width: scroller.width
            height: stack.height

            Column {
                id: stack

                width: parent.width
                spacing: 24

                StateMessage {
                    objectName: "searchPrompt"
                    visible: search.display === SearchController.Prompt
                    width: parent.width
                    height: 320
                    systemImage: "magnifyingglass"
                    title: search.texts.promptTitle
                    message: search.texts.promptMessage
                }

                LoadingView {
                    objectName: "searchLoading"
                    visible: search.display === SearchController.Loading
                    width: parent.width
                    height: 260
                    text: search.texts.loading
                }

                StateMessage {
                    objectName: "searchEmpty"
                    visible: search.display === SearchController.NoResults
                    width: parent.width
                    height: 300
                    systemImage: "questionmark.circle"
                    title: search.texts.emptyTitle
                    message: search.texts.emptyMessage
                }

                CardRow {
                    objectName: "channelRow"
                    visible: search.display === SearchController.Results && search.channels.count > 0
                    width: parent.width
                    title: search.texts.channels
                    items: search.channels
                    cardSpacing: 14
                    card: NuvoButtonStyle {
                        id: channelButton

                        required property int index
                        required property var channel
                        required property string name
                        required property string logo
                        required property int number

                        objectName: "channelCard_" + channelButton.index
                        focusScale: 1.06
                        cornerRadius: 14
                        showsRing: true
                        onActiveFocusChanged: if (channelButton.activeFocus)
                            scroller.reveal(channelButton)
                        onClicked: search.playChannel(channelButton.index)
                        contentItem: WideCard {
                            readonly property string category: search.categoryName(channelButton.channel)

                            width: 190
                            title: channelButton.name
                            image: channelButton.logo !== "" ? channelButton.logo : undefined
                            subtitle: category !== "" ? category : undefined
                            progressColor: Theme.accent
                            live: false
                            number: channelButton.number
                            fitImage: true
                        }
                    }
                }

                CardRow {
                    objectName: "movieRow"
                    visible: search.display === SearchController.Results && search.movies.count > 0
                    width: parent.width
                    title: search.texts.movies
                    items: search.movies
                    cardSpacing: 14
                    card: NuvoButtonStyle {
                        id: movieButton

                        required property int index
                        required property var item
                        required property string title
                        required property string image
                        required property string subtitle
                        required property var rating
                        required property var badges
                        required property real progress

                        objectName: "movieCard_" + movieButton.index
                        focusScale: 1.06
                        cornerRadius: 14
                        showsRing: true
                        onActiveFocusChanged: if (movieButton.activeFocus)
                            scroller.reveal(movieButton)
                        onClicked: root.StackView.view.push(movieDetail, {
                            "movie": movieButton.item
                        })
                        contentItem: PosterCard {
                            width: 116
                            title: movieButton.title
                            image: movieButton.image !== "" ? movieButton.image : undefined
                            subtitle: movieButton.subtitle !== "" ? movieButton.subtitle : undefined
                            rating: movieButton.rating
                            badges: movieButton.badges
                            // The list model gives 0 without a resume position: no line then.
                            progress: movieButton.progress > 0 ? movieButton.progress : undefined
                            watched: false
                        }
                    }
                }

                CardRow {
                    objectName: "seriesRow"
                    visible: search.display === SearchController.Results && search.series.count > 0
                    width: parent.width
                    title: search.texts.series
                    items: search.series
                    cardSpacing: 14
                    card: NuvoButtonStyle {
                        id: seriesButton

                        required property int index
                        required property var item
                        required property string title
                        required property string image
                        required property string subtitle
                        required property var rating

                        objectName: "seriesCard_" + seriesButton.index
                        focusScale: 1.06
                        cornerRadius: 14
                        showsRing: true
                        onActiveFocusChanged: if (seriesButton.activeFocus)
                            scroller.reveal(seriesButton)
                        onClicked: root.StackView.view.push(seriesDetail, {
                            "series": seriesButton.item
                        })
                        contentItem: PosterCard {
                            width: 116
                            title: seriesButton.title
                            image: seriesButton.image !== "" ? seriesButton.image : undefined
                            subtitle: seriesButton.subtitle !== "" ? seriesButton.subtitle : undefined
                            rating: seriesButton.rating
                            badges: []
                            watched: false
                        }
                    }
                }

                Row {
                    objectName: "searchLoadingLine"
                    visible: search.display === SearchController.Results && search.loadingCatalogs
                    leftPadding: 20
                    rightPadding: 20
                    spacing: 8

                    Spinner {
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        ringRadius: 6.5
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: search.texts.loadingLine
                        textFormat: Text.PlainText
                        font: Fonts.face("Manrope-SemiBold", 13)
                        color: Theme.textDim
                    }
                }
            }
        }
    }
}
