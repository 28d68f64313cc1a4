import QtQuick
import Nuvoro.UI

// The hairline between two rows of a card.
Rectangle {
    anchors.bottom: parent.bottom
    anchors.left: parent.left
    anchors.leftMargin: 16
    anchors.right: parent.right
    height: 1
    color: Theme.stroke
}
