import QtQuick
import QtQuick.Shapes
import Nuvoro.UI

// The loading spinner: three quarters of a ring, turning once every 0.9 s while it is shown.
Shape {
    id: root

    property color color: Theme.accentBright
    property real lineWidth: 2
    // At the middle of the line.
    property real ringRadius: width / 2 - lineWidth

    implicitWidth: 18
    implicitHeight: 18

    ShapePath {
        strokeColor: root.color
        strokeWidth: root.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap

        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.ringRadius
            radiusY: root.ringRadius
            startAngle: 0
            sweepAngle: 270
        }
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: root.visible
    }
}
