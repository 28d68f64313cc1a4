import QtQuick
import Nuvoro.UI

// A category chip: an optional bold symbol and the title in a capsule, white on the accent
// gradient when `selected`, else dimmed on faint white with a faint border (when `bordered`).
NuvoButtonStyle {
    id: root

    property string title
    property string systemImage
    property bool selected
    property bool bordered: true

    focusScale: 1.08
    cornerRadius: 40
    showsRing: true
    Accessible.name: root.title

    contentItem: Rectangle {
        implicitWidth: label.implicitWidth + 28
        implicitHeight: label.implicitHeight + 16
        radius: height / 2
        color: root.selected ? "transparent" : Qt.rgba(1, 1, 1, 0.07)
        border.width: root.bordered ? 1 : 0
        border.color: root.selected ? "transparent" : Qt.rgba(1, 1, 1, 0.1)
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }

        // Its own layer over the faint fill: a gradient that a binding switches on and off is
        // not redrawn by the rectangle that holds it.
        Rectangle {
            objectName: "chipGradient"
            anchors.fill: parent
            radius: parent.radius
            gradient: Theme.accentGradient
            opacity: root.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                visible: root.systemImage !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: root.systemImage
                size: 12
                color: title.color
            }
            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 13)
                color: root.selected ? "white" : Theme.textDim
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
        }
    }
}
