import QtQuick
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
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            lineWidth: 3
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
