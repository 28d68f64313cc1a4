import QtQuick
import Nuvoro.UI

// A 46-point circular icon button; `label` is its accessible name.
NuvoButtonStyle {
    id: root

    property string systemImage
    property color tint: Theme.text
    property string label

    focusScale: 1.12
    cornerRadius: 40
    showsRing: true
    Accessible.name: root.label

    contentItem: Rectangle {
        implicitWidth: 46
        implicitHeight: 46
        radius: 23
        color: Theme.glassStrong
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Symbol {
            anchors.centerIn: parent
            name: root.systemImage
            size: 17
            color: root.tint
        }
    }
}
