import QtQuick
import Nuvoro.UI

// A full-width backdrop: the picture fills an area of the width offered and `height` points,
// clipped to it (rectangular).
Item {
    id: root
    property var url
    property real maxSize: 900
    property string placeholderTitle
    property string placeholderIcon: "film"
    readonly property alias image: image

    width: parent ? parent.width : 0
    clip: true

    RemoteImage {
        id: image
        anchors.fill: parent
        url: root.url
        contentMode: RemoteImage.Fill
        maxSize: root.maxSize
        placeholderTitle: root.placeholderTitle
        placeholderIcon: root.placeholderIcon
    }
}
