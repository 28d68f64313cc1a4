pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// The one card of the two first-run screens (language, setup): a column with spacing 18 inset by 28
// points, at most 560 points wide, on the surface colour at 0.82 with a 1-point border, 20 points
// from the sides and 40 from the top and bottom, centred in a vertical scroller.
Flickable {
    id: scroller

    default property alias content: column.data
    readonly property real cardWidth: card.width

    clip: true
    contentWidth: width
    contentHeight: Math.max(height, card.height + 80)
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    // Keeps the focused control in view when the keyboard moves through the card.
    function reveal(item) {
        const top = item.mapToItem(card, 0, 0).y + card.y;
        if (top < contentY + 20)
            contentY = Math.max(0, top - 20);
        else if (top + item.height > contentY + height - 20)
            contentY = Math.min(contentHeight - height, top + item.height - height + 20);
    }

    Rectangle {
        id: card

        width: Math.min(560, scroller.width - 40)
        height: column.height + 56
        x: (scroller.width - width) / 2
        y: Math.max(40, (scroller.contentHeight - height) / 2)
        radius: 28
        color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.82)
        border.width: 1
        border.color: Theme.stroke

        Column {
            id: column

            x: 28
            y: 28
            width: card.width - 56
            spacing: 18
        }
    }

    Connections {
        target: scroller.Window.window
        function onActiveFocusItemChanged() {
            const item = scroller.Window.activeFocusItem;
            for (let p = item ? item.parent : null; p; p = p.parent) {
                if (p === column) {
                    scroller.reveal(item);
                    return;
                }
            }
        }
    }
}
