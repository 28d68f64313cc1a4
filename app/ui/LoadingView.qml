import QtQuick
import QtQuick.Shapes
import Nuvoro.UI

// A centred spinner with a caption, filling the space it is given.
Item {
    id: root
    property string text

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 14
        Shape {
            id: spinner
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28; height: 28
            ShapePath {
                strokeColor: Theme.accentBright
                strokeWidth: 3
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc { centerX: 14; centerY: 14; radiusX: 11; radiusY: 11; startAngle: 0; sweepAngle: 270 }
            }
            RotationAnimator on rotation {
                from: 0; to: 360; duration: 900
                loops: Animation.Infinite
                running: root.visible
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 14)
            color: Theme.textDim
        }
    }
}
