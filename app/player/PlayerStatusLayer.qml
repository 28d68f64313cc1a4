import QtQuick
import QtQuick.Shapes
import Nuvoro.UI
import Nuvoro.Player

// Over the picture: the spinner (with a line while a stream opens), the error card, or nothing.
Item {
    id: root

    required property PlayerController controller

    Column {
        id: spinner
        objectName: "playerSpinner"
        anchors.centerIn: parent
        spacing: 14
        visible: root.controller.statusLayer === PlayerController.Spinner

        Shape {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            scale: 1.4
            ShapePath {
                strokeColor: "white"
                strokeWidth: 3
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: 14
                    centerY: 14
                    radiusX: 11
                    radiusY: 11
                    startAngle: 0
                    sweepAngle: 270
                }
            }
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                running: spinner.visible
            }
        }
        Text {
            objectName: "playerSpinnerText"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: root.controller.spinnerText
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 14)
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }

    Loader {
        anchors.fill: parent
        active: root.controller.statusLayer === PlayerController.Error
        sourceComponent: ErrorCard {
            message: root.controller.errorMessage
            labels: root.controller.labels
            onRetry: root.controller.retryFromCard()
            onClose: root.controller.close()
        }
    }
}
