import QtQuick

// A page's vertical scroller. reveal() brings an item reached with the keyboard into view, 12 points
// clear of the edge, moving no further than it must.
Flickable {
    id: root

    function reveal(item: Item) {
        const top = item.mapToItem(root.contentItem, 0, 0).y;
        if (top < root.contentY)
            root.contentY = Math.max(top - 12, 0);
        else if (top + item.height > root.contentY + root.height)
            root.contentY = Math.min(top + item.height + 12 - root.height, Math.max(root.contentHeight - root.height, 0));
    }

    boundsBehavior: Flickable.StopAtBounds
}
