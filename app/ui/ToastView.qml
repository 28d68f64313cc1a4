import QtQuick
import Qt5Compat.GraphicalEffects
import Nuvoro.UI

// The short message capsule: the green check mark (only when `confirms`) and the message (plain
// text, wrapping within `maximumWidth`, the widest the container lets the capsule be).
Item {
    id: root
    property string text
    property bool confirms: true
    property real maximumWidth: parent ? parent.width : 600
    // The mark and its gap before the text.
    readonly property real markWidth: root.confirms ? mark.width + row.spacing : 0

    implicitWidth: Math.min(root.markWidth + message.implicitWidth, root.maximumWidth - 36) + 36
    implicitHeight: row.height + 24

    RectangularGlow {
        anchors.fill: capsule
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        glowRadius: 16
        spread: 0
        cornerRadius: capsule.radius + glowRadius
        color: Theme.blackAt(0.4)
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
            id: mark
            objectName: "toastMark"
            visible: root.confirms
            name: "checkmark.circle.fill"
            size: 14
            color: Theme.ok
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: message
            objectName: "toastText"
            // The capsule's own width decides where the text wraps, 18 points inside its edge.
            width: Math.max(0, Math.min(implicitWidth, root.width - 36 - root.markWidth))
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 14)
            color: Theme.text
            wrapMode: Text.Wrap
        }
    }
}
