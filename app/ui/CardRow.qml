import QtQuick
import Nuvoro.UI

// A titled, lazily created horizontal row of cards. `items` is any model (an array or a list
// model); `card` is the delegate: it gets `modelData`/`index` (arrays) or the model's roles.
Column {
    id: root

    property string title
    property var items
    property real cardSpacing: 12
    property Component card
    readonly property alias view: view

    spacing: 10

    SectionTitle {
        x: 20
        width: root.width - 40
        title: root.title
    }

    ListView {
        id: view
        width: root.width
        height: view.contentItem.childrenRect.height + 20
        orientation: ListView.Horizontal
        leftMargin: 20
        rightMargin: 20
        topMargin: 10
        bottomMargin: 10
        spacing: root.cardSpacing
        model: root.items
        delegate: root.card
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false

        HorizontalWheel {
            view: view
        }
    }
}
