import QtQuick
import Nuvoro.UI

Item {
    width: 100
    height: 100
    property alias image: image
    RemoteImage {
        id: image
        anchors.fill: parent
        maxSize: 100
        placeholderTitle: "Test"
    }
}
