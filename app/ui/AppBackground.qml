import QtQuick
import QtQuick.Shapes
import Nuvoro.UI

// The backdrop of every full screen: a dark vertical gradient with two soft glows near the top,
// whose radii stay fixed in points while their centres follow the size.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.bg }
            GradientStop { position: 1; color: Theme.abyss }
        }
    }

    component Glow: Shape {
        id: glow
        required property real cx
        required property real cy
        required property real radius
        required property color tint
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glow.cx; centerY: glow.cy; centerRadius: glow.radius
                focalX: glow.cx; focalY: glow.cy; focalRadius: 0
                GradientStop { position: 0; color: glow.tint }
                GradientStop { position: 1; color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, 0) }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Glow {
        cx: root.width * 0.12; cy: 0; radius: 520
        tint: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
    }
    Glow {
        cx: root.width * 0.95; cy: root.height * 0.25; radius: 460
        tint: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.16)
    }
}
