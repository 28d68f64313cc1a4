import QtQuick
import Nuvoro.UI

// A lazy vertical grid of cards, the scroller of its screen (put the screen's chips and title in
// `header`). Columns at least `minWidth` wide, 14 apart and at most 1.35 × `minWidth`, rows 18
// apart, 20 points at the sides; each card, `cardWidth` wide, sits at the top of its column,
// centred. `card` is the delegate: it gets `modelData`/`index` (arrays) or the model's roles.
GridView {
    id: root

    property var items
    property real minWidth: 112
    property real cardWidth: 116
    property Component card

    readonly property int columns: PosterLayout.columns(root.width, root.minWidth)
    readonly property real columnWidth: PosterLayout.columnWidth(root.width, root.minWidth)
    // Row height from the first card, or a poster card's until one exists.
    readonly property real cardHeight: root.currentItem ? root.currentItem.height : root.cardWidth * 1.5 + 47

    // Cards centred in their columns: the whole grid moves right by half the spare width, and the
    // right margin leaves exactly room for the columns (each cell carries its 14-point gap).
    readonly property real inset: (root.columnWidth - root.cardWidth) / 2
    leftMargin: 20 + root.inset
    rightMargin: 5.5 - root.inset
    // The view keeps its horizontal position when its margins change with its width: put it back
    // at the new left margin, or the cards stay where the old width had them.
    onLeftMarginChanged: root.contentX = root.originX - root.leftMargin
    cellWidth: root.columnWidth + 14
    cellHeight: root.cardHeight + 18
    model: root.items
    delegate: root.card
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
}
