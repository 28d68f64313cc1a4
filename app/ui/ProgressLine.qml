import QtQuick
import Nuvoro.UI

// A thin capsule progress bar over the full width it is given.
Item {
    id: root
    property real value: 0
    property color color: Theme.accent

    readonly property real fraction: Kit.progressFraction(root.value)

    // Set `height` for another thickness.
    implicitHeight: 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.14)
    }
    Rectangle {
        width: parent.width * root.fraction
        height: parent.height
        radius: height / 2
        color: root.color
        visible: width > 0
    }
}
