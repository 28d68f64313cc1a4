import QtQuick
import QtQuick.Shapes
import Nuvoro.UI

// A small activity indicator.
Shape {
    width: 18
    height: 18
    ShapePath {
        strokeColor: Theme.textDim
        strokeWidth: 2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: 9
            centerY: 9
            radiusX: 7
            radiusY: 7
            startAngle: 0
            sweepAngle: 270
        }
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: visible
    }
}
