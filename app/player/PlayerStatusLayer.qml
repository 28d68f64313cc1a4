import QtQuick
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

        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            scale: 1.4
            color: "white"
            lineWidth: 3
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
