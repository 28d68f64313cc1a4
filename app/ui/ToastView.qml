import QtQuick
import Qt5Compat.GraphicalEffects
import Nuvoro.UI

// The short confirmation capsule: a green check mark and the message (plain text, wrapping
// within the width its container offers through `maximumWidth`).
Item {
    id: root
    property string text
    property real maximumWidth: parent ? parent.width : 600

    implicitWidth: Math.min(row.implicitWidth, root.maximumWidth - 36) + 36
    implicitHeight: row.height + 24

    RectangularGlow {
        anchors.fill: capsule
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        glowRadius: 16
        spread: 0
        cornerRadius: capsule.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.4)
    }
    Rectangle {
        id: capsule
        anchors.fill: parent
        radius: Math.min(height / 2, 26)
        color: Qt.rgba(Theme.surface2.r, Theme.surface2.g, Theme.surface2.b, 0.97)
        border.width: 1
        border.color: Theme.stroke
    }
    Row {
        id: row
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Symbol {
            name: "checkmark.circle.fill"
            size: 14
            color: Theme.ok
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: message
            width: Math.min(implicitWidth, root.maximumWidth - 36 - 24)
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 14)
            color: Theme.text
            wrapMode: Text.Wrap
        }
    }
}
