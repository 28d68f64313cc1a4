// Not bound: Qt 6.4 refuses to make a bound component into a grid's header ("outside its creation
// context"), and the header is the point of this screen's layout.
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Screens

// The movie list or the series list: the chip bar of the categories, a header with the selected
// chip's name and the sort menu, then the poster grid of the selected category, or a loading,
// error or empty message. The grid is the screen's scroller; the chips and header are its header.
FocusScope {
    id: root

    required property int kind
    readonly property alias controller: list
    readonly property string navigationTitle: list.title
    readonly property string navigationTitleMode: "inline"
    readonly property bool compact: root.width < 600

    CatalogListController {
        id: list
        kind: root.kind
        active: root.visible
    }

    DetailDestinations {
        id: details
    }

    function open(row) {
        details.open(root.StackView.view, list.itemAt(row));
    }

    PosterGrid {
        id: grid
        objectName: "posterGrid"
        anchors.fill: parent
        focus: true
        // No card has the keyboard until the user moves there.
        currentIndex: -1
        items: list.items
        minWidth: PosterLayout.minWidth(root.compact)
        cardWidth: PosterLayout.cardWidth(root.compact)
        topMargin: 10
        bottomMargin: 10

        // A grid at its top stays there when its header changes height: the view does not follow a
        // header that grows once cards exist, as when a page built hidden (the app started on this
        // tab) lays its header out only when shown.
        property real headerLaidOut: 0
        onHeaderItemChanged: grid.headerLaidOut = grid.headerItem ? grid.headerItem.height : 0
        Connections {
            target: grid.headerItem
            function onHeightChanged() {
                const height = grid.headerItem.height;
                if (grid.contentY <= -grid.headerLaidOut - grid.topMargin + 0.5)
                    grid.contentY = -height - grid.topMargin;
                grid.headerLaidOut = height;
            }
        }

        // The header sits in the grid's content, which the grid shifts by its margins: drawn back to
        // the view's edge.
        header: Item {
            id: headerBox
            width: grid.width
            height: headerColumn.height
            Column {
                id: headerColumn
                x: grid.contentX - headerBox.x
                width: grid.width
                spacing: 12
                bottomPadding: 12

                CategoryChips {
                    objectName: "chips"
                    visible: list.chips.length > 0
                    width: parent.width
                    chips: list.chips
                    selection: list.selection
                    onChosen: chipId => list.select(chipId)
                }

                Item {
                    width: parent.width
                    height: Math.max(headerTitle.implicitHeight, sortMenu.implicitHeight)
                    Text {
                        id: headerTitle
                        objectName: "headerTitle"
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.right: sortMenu.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: list.headerTitle
                        textFormat: Text.PlainText
                        font: Fonts.face("Sora-SemiBold", 20)
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    SortMenu {
                        id: sortMenu
                        objectName: "sortMenu"
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        sort: list.sort
                        options: list.sortOptions
                        label: list.sortLabel
                        menuTitle: list.sortTitle
                        onChosen: sort => list.sort = sort
                    }
                }

                LoadingView {
                    objectName: "loadingView"
                    visible: list.display === CatalogListController.Loading
                    width: parent.width
                    height: visible ? 260 : 0
                    text: list.loadingText
                }
                StateMessage {
                    objectName: "errorMessage"
                    visible: list.display === CatalogListController.Error
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    systemImage: "wifi.exclamationmark"
                    title: list.errorTitle
                    message: list.error
                    actionTitle: list.retryTitle
                    action: () => list.retry()
                }
                StateMessage {
                    objectName: "emptyMessage"
                    visible: list.display === CatalogListController.Empty
                    width: parent.width
                    height: visible ? 300 : 0
                    systemImage: root.kind === CatalogListController.Movies ? "film" : "rectangle.stack"
                    title: list.emptyTitle
                    message: list.emptyMessage
                }
            }
        }

        card: NuvoButtonStyle {
            id: card
            objectName: "posterCardButton"
            required property int index
            required property string title
            required property string image
            required property string subtitle
            required property var rating
            required property var badges
            required property real progress
            required property bool watched
            required property bool isSeries

            focusScale: 1.06
            cornerRadius: 14
            showsRing: true
            Accessible.name: card.title
            onClicked: root.open(card.index)

            contentItem: PosterCard {
                objectName: "posterCard"
                width: grid.cardWidth
                title: card.title
                image: card.image !== "" ? card.image : undefined
                subtitle: card.subtitle !== "" ? card.subtitle : undefined
                rating: card.rating
                badges: card.isSeries ? [] : card.badges
                progress: !card.isSeries && card.progress > 0 ? card.progress : undefined
                watched: !card.isSeries && card.watched
            }
        }
    }
}
