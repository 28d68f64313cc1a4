pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI
import Nuvoro.Model

// A titled row of movie or series posters; a card opens the item's detail screen. Hidden while
// the list is empty.
CardRow {
    id: root

    property Item screen

    visible: root.items && root.items.count > 0
    cardSpacing: 14
    card: NuvoButtonStyle {
        id: button
        required property int index
        required property var item
        required property string title
        required property string image
        required property string subtitle
        required property var rating
        required property var badges
        required property real progress
        required property bool watched
        objectName: root.objectName + "_card_" + button.index
        focusScale: 1.06
        cornerRadius: 14
        showsRing: true
        onActiveFocusChanged: if (button.activeFocus)
            root.screen.reveal(button)
        onClicked: root.screen.open(button.item)
        contentItem: PosterCard {
            width: 116
            title: button.title
            image: button.image !== "" ? button.image : undefined
            subtitle: button.subtitle !== "" ? button.subtitle : undefined
            rating: button.rating
            badges: button.badges
            progress: button.progress > 0 ? button.progress : undefined
            watched: button.watched
        }
    }
}
